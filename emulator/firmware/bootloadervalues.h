#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// What the controller's two boot loaders and its report commands answer to. The
// system keeps its own copy of these values; they are the controller's, not shared.
namespace korvex::emu::bootloader_values {

// Byte boot loader, reached through the byte protocol.
inline constexpr std::array<uint8_t, 4> kHandshakeCommands = {0xB1, 0xB2, 0xB3, 0xB4};
inline constexpr std::array<uint8_t, 4> kHandshakeAnswers = {0x4B, 0x56, 0x58, 0x52};
inline constexpr uint8_t kReady = kHandshakeAnswers[3];
inline constexpr uint8_t kPairStart = 0xBA;
inline constexpr uint8_t kAcknowledge = 0x06;
inline constexpr uint8_t kNotAcknowledged = 0x15;
// E5 E7 as an address lies above the application area, so no frame starts so.
inline constexpr std::array<uint8_t, 3> kExitCommands = {0xE0, 0xE5, 0xE7};
inline constexpr size_t kFrameSize = 67;
inline constexpr size_t kFrameData = 64;
inline constexpr uint8_t kFrameCheckSeed = 0x48;

// Reports: 0x55, the number of bytes that follow, a command and its bytes. The
// running firmware takes them byte by byte, the report boot loader as 65-byte
// output reports.
inline constexpr uint8_t kReportMarker = 0x55;
inline constexpr uint8_t kEnterFlash = 0xEF;
inline constexpr uint8_t kEvenBlock = 0xF0;
inline constexpr uint8_t kOddBlock = 0xF1;
inline constexpr uint8_t kModeStartApplication = 0x00;
inline constexpr uint8_t kModeReportBootloader = 0x01;
// The longest report body: 64 bytes after the report ID, less marker and length.
inline constexpr size_t kMaximumReportBody = 62;
inline constexpr size_t kMaximumBlockData = 59;

// Status byte of the report boot loader's answer.
enum ReportStatus : uint8_t {
    kTaken = 0,
    kNotAReport = 1,    // byte 1 is not 0x55
    kBadLength = 2,     // the length does not fit the command or the report
    kOutsideFlash = 3,  // the block does not lie in the application area
    kUnknownCommand = 4,
    kUnknownMode = 5,
    kWriteFailed = 6,  // the flash did not take the block (nothing written)
};

}  // namespace korvex::emu::bootloader_values
