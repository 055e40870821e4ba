/*
 * Emulates the controller's firmware as a machine that takes one byte and returns one reply.
 * receive offers each byte to the byte boot loader first; what that leaves goes to an open frame,
 * an open report, the start of either, or a single-byte query. Frames gather in frame_ until
 * execute runs them against the RAM and EEPROM of the image. inFrame_ and inReport_ carry the
 * state between calls, so the bytes must arrive in order.
 */
#include "firmware/firmware.h"

#include "firmware/bootloadervalues.h"
#include "setup/hex.h"

namespace korvex::emu {

namespace {

enum Command : uint8_t {
    kUserArea = 0xF4,
    kReadRam = 0xF5,
    kReadEeprom = 0xF9,
    kWriteEeprom = 0xFA,
    kLatchRamValue = 0xFB,
    kWriteRam = 0xFC,
};

enum UserAreaQuery : uint8_t {
    kCapacitive = 0x69,
    kUserAreaFirst = 0x81,
    kUserAreaLast = 0x82,
};

// Parameters per known command; the end byte is expected right after them, which
// lets parameters take the value 0x0D. Unknown commands run to the next 0x0D.
int parameterCount(uint8_t command) {
    switch (command) {
        case kUserArea:
        case kReadRam:
        case kReadEeprom:
        case kLatchRamValue:
        case kWriteRam:
            return 1;
        case kWriteEeprom:
            return 2;
        default:
            return -1;
    }
}

// Longest frame body taken before an unterminated frame is dropped.
constexpr size_t kMaximumFrame = 16;

}  // namespace

Firmware::Firmware(const FirmwareImage &image, bool hasReportBootloader,
                   const BootloaderFaults &faults)
    : image_(image),
      hasReportBootloader_(hasReportBootloader),
      flash_(image.version),
      byteBootloader_(faults),
      reportBootloader_(faults) {}

uint8_t Firmware::receive(uint8_t byte) {
    if (const auto answer = byteBootloader_.receive(byte, inFrame_ || inReport_, flash_)) {
        // The exit is acknowledged either way; with no application in the flash the boot loader
        // simply runs on. startApplication is called only after an exit.
        if (byteBootloader_.takeExit() && !startApplication()) {
            byteBootloader_.resume();
        }
        return *answer;
    }
    // The boot loader leaves only the identification queries to the firmware.
    if (byteBootloader_.running()) {
        return query(byte);
    }
    // An open frame comes before the start markers, so 0x01 and 0x55 can be parameters.
    if (inFrame_) {
        return frameByte(byte);
    }
    if (inReport_) {
        return reportByte(byte);
    }
    if (byte == kFrameStart) {
        inFrame_ = true;
        frame_.clear();
        return kAcknowledge;
    }
    if (byte == bootloader_values::kReportMarker) {
        inReport_ = true;
        reportLength_ = 0;
        report_.clear();
        return kAcknowledge;
    }
    return query(byte);
}

// Drops any half-received frame or report, so the application starts with a clean protocol state.
// The reported version then follows the flash; without an application it stays as it was and the
// result is false.
bool Firmware::startApplication() {
    inFrame_ = false;
    inReport_ = false;
    const auto version = flash_.applicationVersion();
    if (version) {
        image_.version = *version;
    }
    return version.has_value();
}

uint8_t Firmware::query(uint8_t byte) const {
    switch (byte) {
        case 0x56:
            return image_.identification;
        case 0x76:
            return image_.version;
        case 0x99:
            return image_.custom;
        default:
            return kRefused;
    }
}

uint8_t Firmware::frameByte(uint8_t byte) {
    if (frame_.empty() && byte == kFrameEnd) {
        inFrame_ = false;
        return kRefused;
    }
    // -2 means that no command has arrived yet, -1 that the command is unknown; other values are
    // its parameter count.
    const int expected = frame_.empty() ? -2 : parameterCount(frame_[0]);
    const size_t parameters = frame_.empty() ? 0 : frame_.size() - 1;
    // Only the byte after the last parameter is taken as the end. In 01 F5 0D 0D the first 0D is
    // the RAM address and the second ends the frame.
    if (expected >= 0 && parameters == static_cast<size_t>(expected)) {
        inFrame_ = false;
        return byte == kFrameEnd ? execute() : kRefused;
    }
    if (expected == -1 && byte == kFrameEnd) {
        inFrame_ = false;
        return kRefused;
    }
    frame_.push_back(byte);
    // Only unknown commands get this far, since known ones end after three bytes at most. The 17th
    // byte drops the frame.
    if (frame_.size() > kMaximumFrame) {
        inFrame_ = false;
        return kRefused;
    }
    return kAcknowledge;
}

// Called only once the parameters are complete, so frame_[1] exists for each known command and
// frame_[2] for an EEPROM write.
uint8_t Firmware::execute() {
    const uint8_t command = frame_[0];
    const uint8_t operand = frame_[1];
    switch (command) {
        case kReadRam:
            return image_.ram[operand];
        case kReadEeprom:
            return image_.eeprom[operand];
        case kLatchRamValue:
            // A RAM write takes two frames: 01 FB 20 0D latches 0x20, then 01 FC 40 0D stores it
            // at 0x40. The value stays latched, so further writes can reuse it.
            ramWriteValue_ = operand;
            return operand;
        case kWriteRam:
            image_.ram[operand] = ramWriteValue_;
            return ramWriteValue_;
        case kWriteEeprom:
            // The area outside the user bounds holds the firmware's own settings.
            if (operand < image_.userAreaFirst || operand > image_.userAreaLast) {
                // Both bounds belong to the user area: with 0x10 to 0x7F, address 0x0F is refused
                // and 0x10 is written.
                ++refusedWrites_;
                return kRefused;
            }
            image_.eeprom[operand] = frame_[2];
            return frame_[2];
        case kUserArea:
            if (operand == kUserAreaFirst) {
                return image_.userAreaFirst;
            }
            if (operand == kUserAreaLast) {
                return image_.userAreaLast;
            }
            if (operand == kCapacitive) {
                // The command changes nothing but this count, which toJson reports.
                ++capacitiveCommands_;
                return kAcknowledge;
            }
            return kRefused;
        default:
            return kRefused;
    }
}

QJsonObject Firmware::toJson() const {
    QJsonObject json;
    json["identification"] = image_.identification;
    json["version"] = image_.version;
    json["custom"] = image_.custom;
    json["ram"] = QString::fromStdString(toHex(image_.ram.data(), image_.ram.size()));
    json["eeprom"] = QString::fromStdString(toHex(image_.eeprom.data(), image_.eeprom.size()));
    json["user_area_first"] = image_.userAreaFirst;
    json["user_area_last"] = image_.userAreaLast;
    json["capacitive_commands"] = capacitiveCommands_;
    json["refused_writes"] = refusedWrites_;
    json["in_frame"] = inFrame_;
    json["flash"] = flash_.toJson();
    json["byte_bootloader"] = byteBootloader_.toJson();
    json["report_bootloader"] = reportBootloader_.toJson();
    return json;
}

}  // namespace korvex::emu
