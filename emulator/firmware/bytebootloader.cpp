/*
 * Emulates a boot loader that is opened by a four-byte handshake and then takes firmware in
 * checked frames. While it is closed, receive only follows the handshake and leaves other bytes to
 * the caller; once open, it collects the bytes after a pair start until they form a frame or the
 * exit sequence. Results that do not fit the one-byte answer, an exit or a delayed reply, are kept
 * until the caller takes them.
 */
#include "firmware/bytebootloader.h"

#include <algorithm>

#include "firmware/bootloadervalues.h"

namespace korvex::emu {

namespace values = bootloader_values;

namespace {

constexpr uint8_t kRefused = 0xFE;
// What a controller answers while it is busy.
constexpr uint8_t kNotReady = 0xFF;

bool isIdentificationQuery(uint8_t byte) {
    return byte == 0x56 || byte == 0x76 || byte == 0x99;
}

}  // namespace

std::optional<uint8_t> ByteBootloader::receive(uint8_t byte, bool applicationBusy,
                                               FlashMemory &flash) {
    if (!running_) {
        if (applicationBusy) {
            // The byte belongs to the application's frame, so a half-finished handshake is void
            // and must start again from its first command.
            handshakeStep_ = 0;
            return std::nullopt;
        }
        return handshake(byte, flash);
    }
    if (collecting_) {
        return frameByte(byte, flash);
    }
    if (byte == values::kPairStart) {
        collecting_ = true;
        frame_.clear();
        return values::kReady;
    }
    if (const auto answer = handshake(byte, flash)) {
        return answer;
    }
    if (isIdentificationQuery(byte)) {
        return std::nullopt;
    }
    return kRefused;
}

std::optional<uint8_t> ByteBootloader::handshake(uint8_t byte, FlashMemory &flash) {
    const auto &commands = values::kHandshakeCommands;
    if (byte == commands[0]) {
        handshakeStep_ = 1;
        return values::kHandshakeAnswers[0];
    }
    // At step 0 only the first command counts. B1 B2 B4 gets two answers, then the third byte
    // clears the progress and is left to others.
    if (handshakeStep_ == 0 || byte != commands[handshakeStep_]) {
        handshakeStep_ = 0;
        return std::nullopt;
    }
    const uint8_t answer = values::kHandshakeAnswers[handshakeStep_];
    if (++handshakeStep_ == commands.size()) {
        handshakeStep_ = 0;
        ++handshakes_;
        // A handshake repeated while open is answered and counted, but does not restart the
        // transfer or the frame numbering.
        if (!running_) {
            running_ = true;
            framesSinceOpen_ = 0;
            flash.beginTransfer();
        }
    }
    return answer;
}

uint8_t ByteBootloader::frameByte(uint8_t byte, FlashMemory &flash) {
    frame_.push_back(byte);
    const auto &exit = values::kExitCommands;
    // Both lengths must match, so this can hold only at the third byte.
    if (std::equal(frame_.begin(), frame_.end(), exit.begin(), exit.end())) {
        collecting_ = false;
        running_ = false;
        exited_ = true;
        return values::kAcknowledge;
    }
    if (frame_.size() < values::kFrameSize) {
        return 0x00;
    }
    collecting_ = false;
    // The sum wraps at 256 and leaves out the check byte itself: address 10 00 with 64 bytes of FF
    // gives 0x18.
    uint8_t check = values::kFrameCheckSeed;
    for (size_t index = 1; index < frame_.size(); ++index) {
        check = static_cast<uint8_t>(check + frame_[index]);
    }
    using Treatment = BootloaderFaults::Treatment;
    // Frames are numbered from 0 since the opening, whatever becomes of them. A silent one returns
    // before the flash and both counters are touched.
    const Treatment treatment = faults_.treatmentOf(framesSinceOpen_++);
    if (treatment == Treatment::Silent) {
        return kNotReady;
    }
    if (treatment == Treatment::Stall) {
        replyDelayMs_ = faults_.stallMs;
    }
    const uint32_t address = static_cast<uint32_t>(frame_[1]) << 8 | frame_[2];
    // The order matters: a frame to be refused or with a wrong check byte never reaches the flash.
    const bool taken = treatment != Treatment::Refuse && check == frame_[0] &&
                       flash.write(address, frame_.data() + 3, values::kFrameData);
    ++(taken ? framesTaken_ : framesRefused_);
    return taken ? values::kAcknowledge : values::kNotAcknowledged;
}

bool ByteBootloader::takeExit() {
    return std::exchange(exited_, false);
}

QJsonObject ByteBootloader::toJson() const {
    QJsonObject json;
    json["running"] = running_;
    json["handshakes"] = handshakes_;
    json["frames_taken"] = framesTaken_;
    json["frames_refused"] = framesRefused_;
    return json;
}

}  // namespace korvex::emu
