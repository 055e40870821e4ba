#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/hid/hid.h"

namespace korvex::platform {

// Real controllers through hidapi's hidraw backend.
//
// hidraw has no feature-only open: every device is opened for reading and
// writing, and a feature-only open simply uses feature reports alone. Feature
// transfers are not cut short by hidapi; the kernel's own control-transfer
// time-out bounds a get-feature-report that the device never answers.
class HidapiHid : public Hid {
public:
    // Nothing when hidapi cannot start or no device matches.
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<HidDevice> openPath(const std::string &path, HidOpenMode mode) override;
    std::unique_ptr<HidDevice> openFirst(uint16_t vendorId, uint16_t productId,
                                         HidOpenMode mode) override;
};

}  // namespace korvex::platform
