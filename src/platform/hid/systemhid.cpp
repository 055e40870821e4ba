#include "platform/hid/systemhid.h"

#include <strings.h>

#include <cstring>
#include <utility>

#include "platform/hid/hidapihid.h"
#include "platform/hid/hidhub.h"
#include "platform/hid/hidopenfirst.h"
#include "platform/hid/hubprotocol.h"
#include "platform/hive/registryoperation.h"

namespace korvex::platform {

bool isHubDevicePath(const std::string &path) {
    // Windows treats device paths without regard to case, and the lookup that
    // produces these paths compares them that way too.
    const size_t prefixLength = std::strlen(hub::kPathPrefix);
    return path.size() >= prefixLength &&
           ::strncasecmp(path.c_str(), hub::kPathPrefix, prefixLength) == 0;
}

SystemHid::SystemHid(std::unique_ptr<Hid> hardware, std::unique_ptr<Hid> hub)
    : hardware_(std::move(hardware)), hub_(std::move(hub)) {}

const std::vector<HidDeviceInfo> &SystemHid::listed(uint16_t vendorId, uint16_t productId) {
    const uint64_t operation = RegistryOperation::current();
    if (operation == 0 || operation != listedIn_) {
        listed_.clear();
        listedIn_ = operation;
    }
    const uint32_t ids = static_cast<uint32_t>(vendorId) << 16 | productId;
    auto found = listed_.find(ids);
    if (found == listed_.end()) {
        std::vector<HidDeviceInfo> devices = hardware_->enumerate(vendorId, productId);
        std::vector<HidDeviceInfo> hubDevices = hub_->enumerate(vendorId, productId);
        devices.insert(devices.end(), std::make_move_iterator(hubDevices.begin()),
                       std::make_move_iterator(hubDevices.end()));
        found = listed_.emplace(ids, std::move(devices)).first;
    }
    return found->second;
}

std::vector<HidDeviceInfo> SystemHid::enumerate(uint16_t vendorId, uint16_t productId) {
    return listed(vendorId, productId);
}

std::unique_ptr<HidDevice> SystemHid::openPath(const std::string &path, HidOpenMode mode) {
    return isHubDevicePath(path) ? hub_->openPath(path, mode) : hardware_->openPath(path, mode);
}

std::unique_ptr<HidDevice> SystemHid::openFirst(uint16_t vendorId, uint16_t productId,
                                                HidOpenMode mode) {
    return openFirstListed(*this, vendorId, productId, mode);
}

std::unique_ptr<Hid> createSystemHid() {
    return std::make_unique<SystemHid>(std::make_unique<HidapiHid>(), std::make_unique<HubHid>());
}

}  // namespace korvex::platform
