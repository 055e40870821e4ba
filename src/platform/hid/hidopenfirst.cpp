#include "platform/hid/hidopenfirst.h"

namespace korvex::platform {

std::unique_ptr<HidDevice> openFirstListed(Hid &hid, uint16_t vendorId, uint16_t productId,
                                           HidOpenMode mode) {
    const std::vector<HidDeviceInfo> devices = hid.enumerate(vendorId, productId);
    if (devices.empty()) {
        return nullptr;
    }
    return hid.openPath(devices.front().path, mode);
}

}  // namespace korvex::platform
