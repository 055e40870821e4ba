#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

namespace korvex::script {

inline constexpr size_t kFlashReportSize = 65;

// What the flash procedures need of the controller: one command byte with its
// reply, one 65-byte boot loader report with its reply, a late answer, and a pause. The scripting
// host puts its script link behind it; tests put a fake.
class FlashTransport {
public:
    virtual ~FlashTransport() = default;
    virtual uint8_t sendByte(uint8_t byte) = 0;
    // One byte whose reply may take up to waitMs, when that is longer than the reply
    // time-out in force: a frame's last byte, which the boot loader answers once it
    // has written the frame.
    virtual uint8_t sendByteWaiting(uint8_t byte, int waitMs) = 0;
    // report65 and reply65 hold kFlashReportSize bytes, report ID first.
    virtual void sendReport(const uint8_t *report65, uint8_t *reply65) = 0;
    // A boot loader answer that was not yet there when its report's reply was read,
    // laid out as sendReport's reply; false when none is waiting.
    virtual bool readReportAnswer(uint8_t *reply65) = 0;
    virtual void sleepMs(int milliseconds) = 0;
};

// Where the procedures write: progress and results on out, failures on err, as
// much of it as debugLevel asks for.
struct FlashConsole {
    std::ostream &out;
    std::ostream &err;
    int32_t debugLevel = 1;
};

}  // namespace korvex::script
