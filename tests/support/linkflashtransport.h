#pragma once

#include "link/controllerlink.h"
#include "platform/system/sleeper.h"
#include "script/flashtransport.h"

namespace korvex::test {

// The flash procedures' transport straight over the link, the way the script link
// carries them: command bytes to a USB controller's HID interface or through the
// serial driver's tunnel, reports to the boot loader.
class LinkFlashTransport : public script::FlashTransport {
public:
    enum class BytePath { Hid, Tunnel };

    LinkFlashTransport(link::ControllerLink &link, platform::Sleeper &sleeper, BytePath path)
        : link_(link), sleeper_(sleeper), path_(path) {}

    uint8_t sendByte(uint8_t byte) override;
    uint8_t sendByteWaiting(uint8_t byte, int waitMs) override;
    void sendReport(const uint8_t *report65, uint8_t *reply65) override;
    bool readReportAnswer(uint8_t *reply65) override;
    void sleepMs(int milliseconds) override;

private:
    link::ControllerLink &link_;
    platform::Sleeper &sleeper_;
    BytePath path_;
};

}  // namespace korvex::test
