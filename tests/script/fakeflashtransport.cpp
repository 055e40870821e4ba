/*
 * Plays the boot loader's side of a flash procedure and records what it is sent. Each byte goes
 * either to the frame being collected, to the version query, to a pair start or to the handshake,
 * depending on the state left by earlier bytes. A pair start counts only after a complete
 * handshake.
 */
#include "fakeflashtransport.h"

#include <algorithm>
#include <chrono>
#include <thread>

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
    std::fill(reply65, reply65 + script::kFlashReportSize, 0);
}

void FakeFlashTransport::sleepMs(int milliseconds) {
    pauses.push_back(milliseconds);
    if (sleepForReal) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace korvex::test
