/*
 * Turns a firmware image into the text of a flash file: a header line, then one line of decimal
 * numbers per block. Both public functions check the image first, build the body block by block
 * while counting, and put the header in front last, because skipped erased parts make the count
 * known only then. On refusal they return nothing and set the error text.
 */
#include "flashfilewriter.h"

#include <algorithm>

namespace korvex::tools {

namespace {

constexpr uint32_t kAddressSpace = 0x10000;
constexpr int kMaxReportBlock = 59;
constexpr size_t kFrameData = 64;
constexpr size_t kFrameBlock = 32;
constexpr uint8_t kErased = 0xFF;

bool checkImage(const FirmwareImage &image, std::string &error) {
    if (image.version < 0 || image.version > 255) {
        error = "the version must be 0 to 255";
        return false;
    }
    if (image.bytes.empty()) {
        error = "the image is empty";
        return false;
    }
    // The start address is tested first, so the subtraction cannot wrap below zero. From 0xFF00
    // there is room for 256 bytes: 256 pass, 257 do not.
    if (image.startAddress >= kAddressSpace ||
        image.bytes.size() > kAddressSpace - image.startAddress) {
        error = "the image does not fit below address 0x10000";
        return false;
    }
    return true;
}

// The range must lie within the bytes; callers cut it to fit beforehand.
bool allErased(const std::vector<uint8_t> &bytes, size_t offset, size_t count) {
    const auto begin = bytes.begin() + static_cast<long>(offset);
    return std::all_of(begin, begin + static_cast<long>(count),
                       [](uint8_t value) { return value == kErased; });
}

// Writes the count, the address's high and low bytes, then the data. Two bytes 1 and 255 at 0x1200
// become "2 18 0 1 255".
void appendBlock(std::string &text, uint32_t address, const uint8_t *data, size_t count) {
    text += std::to_string(count) + " " + std::to_string(address >> 8 & 0xFF) + " " +
            std::to_string(address & 0xFF);
    for (size_t index = 0; index < count; ++index) {
        text += " " + std::to_string(data[index]);
    }
    text += "\n";
}

std::string withHeader(const FirmwareImage &image, size_t blocks, const std::string &body) {
    return std::to_string(image.version) + " " + std::to_string(blocks) + " " +
           std::to_string(image.bytes.size()) + " " + std::to_string(image.startAddress) + "\n" +
           body;
}

}  // namespace

std::optional<std::string> reportFlashFile(const FirmwareImage &image,
                                           const FlashFileOptions &options, std::string &error) {
    if (!checkImage(image, error)) {
        return std::nullopt;
    }
    if (options.reportBlockSize < 1 || options.reportBlockSize > kMaxReportBlock) {
        error = "a report block holds 1 to 59 bytes";
        return std::nullopt;
    }
    const size_t blockSize = static_cast<size_t>(options.reportBlockSize);
    std::string body;
    size_t blocks = 0;
    for (size_t offset = 0; offset < image.bytes.size(); offset += blockSize) {
        // The last block may be short: 70 bytes in blocks of 32 give 32, 32 and 6.
        const size_t count = std::min(blockSize, image.bytes.size() - offset);
        if (!options.keepErased && allErased(image.bytes, offset, count)) {
            continue;
        }
        appendBlock(body, image.startAddress + static_cast<uint32_t>(offset),
                    image.bytes.data() + offset, count);
        ++blocks;
    }
    return withHeader(image, blocks, body);
}

std::optional<std::string> byteFlashFile(const FirmwareImage &image,
                                         const FlashFileOptions &options, std::string &error) {
    if (!checkImage(image, error)) {
        return std::nullopt;
    }
    std::vector<uint8_t> padded = image.bytes;
    // Rounds up to whole frames: 70 bytes become 128, while 64 stay 64. The header still gives the
    // unpadded size.
    padded.resize((padded.size() + kFrameData - 1) / kFrameData * kFrameData, kErased);
    // Padding can overrun even if the image fits: 16 bytes at 0xFFF0 pass the first check but need
    // 64.
    if (padded.size() > kAddressSpace - image.startAddress) {
        error = "the last frame would reach past address 0xFFFF";
        return std::nullopt;
    }
    std::string body;
    size_t blocks = 0;
    for (size_t offset = 0; offset < padded.size(); offset += kFrameData) {
        // Tested per frame, not per half, so the two blocks of a frame are kept or skipped
        // together.
        if (!options.keepErased && allErased(padded, offset, kFrameData)) {
            continue;
        }
        for (size_t half = 0; half < kFrameData; half += kFrameBlock) {
            appendBlock(body, image.startAddress + static_cast<uint32_t>(offset + half),
                        padded.data() + offset + half, kFrameBlock);
            ++blocks;
        }
    }
    return withHeader(image, blocks, body);
}

}  // namespace korvex::tools
