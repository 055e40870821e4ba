#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/hid/hid.h"

namespace korvex::platform {

// The HID backend of the emulator's hub (hubprotocol.h). Enumeration uses a
// connection of its own; each open device keeps one connection for its life.
class HubHid : public Hid {
public:
    // The hub of KORVEX_RUNTIME_DIR, or an explicit socket path. timeoutMs limits
    // every call that does not wait for an input report on purpose.
    HubHid();
    explicit HubHid(std::string socketPath, int timeoutMs = 3000);

    // Nothing when the hub is not running.
    std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<HidDevice> openPath(const std::string &path, HidOpenMode mode) override;
    std::unique_ptr<HidDevice> openFirst(uint16_t vendorId, uint16_t productId,
                                         HidOpenMode mode) override;

private:
    std::string socketPath_;
    int timeoutMs_;
};

}  // namespace korvex::platform
