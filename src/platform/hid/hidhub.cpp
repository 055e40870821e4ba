#include "platform/hid/hidhub.h"

#include <utility>

#include "platform/hid/hidhubcall.h"
#include "platform/hid/hidhubdevice.h"
#include "platform/hid/hidopenfirst.h"
#include "platform/hid/hubprotocol.h"
#include "platform/system/paths.h"
#include "platform/system/uniquefd.h"
#include "platform/system/wire.h"

namespace korvex::platform {

HubHid::HubHid() : HubHid(hidHubSocketPath()) {}

HubHid::HubHid(std::string socketPath, int timeoutMs)
    : socketPath_(std::move(socketPath)), timeoutMs_(timeoutMs) {}

std::vector<HidDeviceInfo> HubHid::enumerate(uint16_t vendorId, uint16_t productId) {
    const UniqueFd connection(connectUnixSocket(socketPath_, timeoutMs_));
    if (!connection.valid()) {
        return {};
    }
    WireWriter request;
    request.u8(hub::kEnumerate);
    request.u16(vendorId);
    request.u16(productId);
    const hub::Reply reply = hub::call(connection.get(), request.bytes(), timeoutMs_);
    std::vector<HidDeviceInfo> listed;
    if (reply.kind != hub::Reply::Kind::Success || !hub::parseDeviceList(reply.results, listed)) {
        return {};
    }
    // Callers rely on getting only the IDs they asked for, whatever the hub sends.
    std::vector<HidDeviceInfo> matching;
    for (HidDeviceInfo &device : listed) {
        if ((vendorId == 0 || device.vendorId == vendorId) &&
            (productId == 0 || device.productId == productId)) {
            matching.push_back(std::move(device));
        }
    }
    return matching;
}

std::unique_ptr<HidDevice> HubHid::openPath(const std::string &path, HidOpenMode mode) {
    UniqueFd connection(connectUnixSocket(socketPath_, timeoutMs_));
    if (!connection.valid()) {
        return nullptr;
    }
    WireWriter request;
    request.u8(hub::kOpen);
    request.u8(mode == HidOpenMode::FeatureOnly ? hub::kOpenFeatureOnly : hub::kOpenReadWrite);
    request.text(path);
    if (hub::call(connection.get(), request.bytes(), timeoutMs_).kind !=
        hub::Reply::Kind::Success) {
        return nullptr;
    }
    return std::make_unique<HubHidDevice>(std::move(connection), timeoutMs_);
}

std::unique_ptr<HidDevice> HubHid::openFirst(uint16_t vendorId, uint16_t productId,
                                             HidOpenMode mode) {
    return openFirstListed(*this, vendorId, productId, mode);
}

}  // namespace korvex::platform
