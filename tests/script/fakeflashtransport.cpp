#include "fakeflashtransport.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace korvex::test {

namespace control = script::bootloader_control;

uint8_t FakeFlashTransport::sendByte(uint8_t byte) {
    bytesSent.push_back(byte);
    // Checked first, because a frame may contain any byte value, including those of the version
    // query and the pair start.
    if (collecting_) {
        return frameByte(byte);
    }
    if (byte == 0x76) {
        return version;
    }
    if (byte == control::kPairStart && handshakeStep_ == control::kHandshakeCommands.size()) {
        collecting_ = true;
        collected_.clear();
        return pairStarts_++ == refusedPairStart ? 0x00 : control::kReadyAnswer;
    }
    return handshakeAnswer(byte);
}

uint8_t FakeFlashTransport::sendByteWaiting(uint8_t byte, int waitMs) {
    byteWaits.push_back(waitMs);
    return sendByte(byte);
}

uint8_t FakeFlashTransport::handshakeAnswer(uint8_t byte) {
    const auto &commands = control::kHandshakeCommands;
    // The first command starts the handshake over from any step; another byte out of turn sets it
    // back to the beginning.
    if (byte == commands[0]) {
        if (missFirstHandshakeCommand) {
            missFirstHandshakeCommand = false;
            return 0x00;
        }
        handshakeStep_ = 1;
        return control::kHandshakeAnswers[0];
    }
    if (handshakeStep_ == 0 || handshakeStep_ >= commands.size() ||
        byte != commands[handshakeStep_]) {
        handshakeStep_ = 0;
        return 0xFE;
    }
    const size_t step = handshakeStep_++;
    if (step == commands.size() - 1) {
        // A negative setting refuses every round. With 2, rounds 0 and 1 are refused and the third
        // opens.
        const bool refused =
            refusedHandshakeRounds < 0 || handshakeRounds_++ < refusedHandshakeRounds;
        if (refused) {
            handshakeStep_ = 0;
            return 0xFE;
        }
    }
    return control::kHandshakeAnswers[step];
}

uint8_t FakeFlashTransport::frameByte(uint8_t byte) {
    collected_.push_back(byte);
    const auto &exit = control::kExitCommands;
    // This form of std::equal also compares lengths, so the exit commands count only as the whole
    // content since the pair start.
    if (std::equal(collected_.begin(), collected_.end(), exit.begin(), exit.end())) {
        collecting_ = false;
        exited = true;
        return control::kAcknowledgement;
    }
    if (collected_.size() < 67) {
        return 0x00;
    }
    collecting_ = false;
    std::array<uint8_t, 67> frame{};
    std::copy(collected_.begin(), collected_.end(), frame.begin());
    frames.push_back(frame);
    // Frames are numbered from 0, as in unacknowledgedFrames.
    const int number = static_cast<int>(frames.size()) - 1;
    return unacknowledgedFrames.count(number) ? 0x15 : control::kAcknowledgement;
}

void FakeFlashTransport::sendReport(const uint8_t *report65, uint8_t *reply65) {
    std::array<uint8_t, script::kFlashReportSize> report{};
    std::copy(report65, report65 + report.size(), report.begin());
    reportsSent.push_back(report);
    const int number = static_cast<int>(reportsSent.size()) - 1;
    if (!overdue_.empty()) {
        waiting_.push_back(std::exchange(overdue_, {}));
    }
    constexpr uint8_t kTaken = 0;
    constexpr uint8_t kWriteFailed = 6;
    const uint8_t status = refusedReports.count(number) != 0 ? kWriteFailed : kTaken;
    std::vector<uint8_t> answer = {
        0x00, 0xA5, report[3], status, static_cast<uint8_t>(number + 1), report[4], report[5]};
    if (lateReports.count(number) != 0) {
        late_ = answer;
    } else if (overdueReports.count(number) != 0) {
        overdue_ = answer;
    } else if (unansweredReports.count(number) == 0) {
        waiting_.push_back(answer);
    }
    std::fill(reply65, reply65 + script::kFlashReportSize, 0);
    takeWaitingAnswer(reply65);
}

bool FakeFlashTransport::readReportAnswer(uint8_t *reply65) {
    if (!late_.empty()) {
        waiting_.push_back(std::exchange(late_, {}));
    }
    return takeWaitingAnswer(reply65);
}

bool FakeFlashTransport::takeWaitingAnswer(uint8_t *reply65) {
    if (waiting_.empty()) {
        return false;
    }
    std::fill(reply65, reply65 + script::kFlashReportSize, 0);
    std::copy(waiting_.front().begin(), waiting_.front().end(), reply65);
    waiting_.pop_front();
    return true;
}

void FakeFlashTransport::sleepMs(int milliseconds) {
    pauses.push_back(milliseconds);
    if (sleepForReal) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace korvex::test
