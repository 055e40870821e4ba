#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "script/bootloadercontrol.h"
#include "script/flashtransport.h"

namespace korvex::test {

// Records what the procedures send. Command bytes are answered by a small boot
// loader that follows the control values: the version query, the handshake, a
// pair start followed by a 67-byte frame or by the exit commands. Reports are
// answered as the report boot loader answers them (0xA5, command, status, count,
// address low and high), at once unless a knob says otherwise.
class FakeFlashTransport : public script::FlashTransport {
public:
    uint8_t version = 21;
    // Handshake rounds answered wrongly before the boot loader opens; -1 never opens.
    int refusedHandshakeRounds = 0;
    // The first answer to the first handshake command is wrong once.
    bool missFirstHandshakeCommand = false;
    std::set<int> unacknowledgedFrames;
    int refusedPairStart = -1;  // the pair start with this number is not answered ready
    // Reports (numbered from 0) answered with a refusing status; never answered;
    // answered at the first look for a late answer; answered only once the next
    // report was sent, ahead of that report's own answer.
    std::set<int> refusedReports;
    std::set<int> unansweredReports;
    std::set<int> lateReports;
    std::set<int> overdueReports;
    // A real pause per sleepMs, for time-limit tests.
    bool sleepForReal = false;

    std::vector<uint8_t> bytesSent;
    // The longer waits asked for, one per byte sent with one.
    std::vector<int> byteWaits;
    std::vector<std::array<uint8_t, 67>> frames;
    bool exited = false;
    std::vector<std::array<uint8_t, script::kFlashReportSize>> reportsSent;
    std::vector<int> pauses;

    uint8_t sendByte(uint8_t byte) override;
    uint8_t sendByteWaiting(uint8_t byte, int waitMs) override;
    void sendReport(const uint8_t *report65, uint8_t *reply65) override;
    bool readReportAnswer(uint8_t *reply65) override;
    void sleepMs(int milliseconds) override;

private:
    uint8_t handshakeAnswer(uint8_t byte);
    uint8_t frameByte(uint8_t byte);
    bool takeWaitingAnswer(uint8_t *reply65);

    size_t handshakeStep_ = 0;
    int handshakeRounds_ = 0;
    int pairStarts_ = 0;
    bool collecting_ = false;
    std::vector<uint8_t> collected_;
    // Answers the boot loader has given and nobody read yet, oldest first.
    std::deque<std::vector<uint8_t>> waiting_;
    std::vector<uint8_t> late_;
    std::vector<uint8_t> overdue_;
};

}  // namespace korvex::test
