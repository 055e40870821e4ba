#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvex::tools {

// A firmware image as the firmware build leaves it: its bytes and where they go.
struct FirmwareImage {
    std::vector<uint8_t> bytes;
    uint32_t startAddress = 0;
    int version = 0;  // the flash file's version token
};

struct FlashFileOptions {
    // Data bytes per block of a report file (1 to 59).
    int reportBlockSize = 32;
    // The boot loaders erase the flash before the first write, so parts that are
    // all 0xFF need not be sent; keep them to send every byte.
    bool keepErased = false;
};

// The flash file for the report procedure: one block per report. The header line
// holds the version, the number of blocks, the image's size and its start address.
std::optional<std::string> reportFlashFile(const FirmwareImage &image,
                                           const FlashFileOptions &options, std::string &error);

// The flash file for the byte procedure: 64-byte frames, each given as two blocks
// of 32 bytes; the last frame is filled up with 0xFF, since a frame always writes
// 64 bytes.
std::optional<std::string> byteFlashFile(const FirmwareImage &image,
                                         const FlashFileOptions &options, std::string &error);

}  // namespace korvex::tools
