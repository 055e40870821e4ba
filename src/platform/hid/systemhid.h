#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/hid/hid.h"

namespace korvex::platform {

// The two HID backends behind one interface: enumeration lists the hardware
// backend's devices first, then the hub's; a path of the hub's shape opens on the
// hub, any other on the hardware backend.
class SystemHid : public Hid {
public:
    SystemHid(std::unique_ptr<Hid> hardware, std::unique_ptr<Hid> hub);

    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<HidDevice> openPath(const std::string &path, HidOpenMode mode) override;
    std::unique_ptr<HidDevice> openFirst(uint16_t vendorId, uint16_t productId,
                                         HidOpenMode mode) override;

private:
    // Both backends' list, taken once per registry operation (registryoperation.h): the
    // hardware's scan walks sysfs and the hub's is a round trip, and a refresh asks with every
    // tunnel request and HID-path lookup. Devices that come or go show at the next operation.
    const std::vector<HidDeviceInfo> &listed(uint16_t vendorId, uint16_t productId);

    std::unique_ptr<Hid> hardware_;
    std::unique_ptr<Hid> hub_;
    std::map<uint32_t, std::vector<HidDeviceInfo>> listed_;  // by vendor << 16 | product
    uint64_t listedIn_ = 0;
};

// Whether a device path has the hub's shape (hub::kPathPrefix, in any case).
bool isHubDevicePath(const std::string &path);

}  // namespace korvex::platform
