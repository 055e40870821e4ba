// The flash-file tool's writer against the reader of the procedures: what it
// writes reads back as the image, within the limits of each procedure.
#include "flashfilewriter.h"

#include <gtest/gtest.h>

#include "script/flashfile.h"

namespace korvex::tools {
namespace {

using script::FlashLayout;

// The pattern climbs by 7 and wraps at 256, so index 37 gives 260, stored as 4. Since 7 is odd,
// 0xFF turns up once in 256 bytes (first at index 146), so no whole block looks erased and gets
// left out.
FirmwareImage countingImage(size_t size, uint32_t start) {
    FirmwareImage image;
    image.startAddress = start;
    image.version = 22;
    for (size_t index = 0; index < size; ++index) {
        image.bytes.push_back(static_cast<uint8_t>(index * 7 + 1));
    }
    return image;
}

// The bytes a boot loader would write, by address, from the blocks (frames write
// 64 bytes at the first block's address).
std::vector<std::pair<uint32_t, uint8_t>> written(const script::FlashFile &file,
                                                  FlashLayout layout) {
    std::vector<std::pair<uint32_t, uint8_t>> bytes;
    // In the frames layout two blocks make one frame, so the loop takes them in pairs; the second
    // one's own address is not looked at.
    const size_t step = layout == FlashLayout::Frames ? 2 : 1;
    for (size_t index = 0; index < file.blocks.size(); index += step) {
        const auto &block = file.blocks[index];
        uint32_t address = static_cast<uint32_t>(block.addressHigh) << 8 | block.addressLow;
        std::vector<uint8_t> data = block.data;
        if (layout == FlashLayout::Frames) {
            // A frames file must hold an even number of blocks here, since each first block is
            // joined with the one after it.
            const auto &second = file.blocks[index + 1].data;
            data.insert(data.end(), second.begin(), second.end());
        }
        for (const uint8_t value : data) {
            bytes.emplace_back(address++, value);
        }
    }
    return bytes;
}

TEST(FlashFileWriter, ReadsBackAsTheImage) {
    // 1000 bytes make 31 blocks of 32 and one of 8, or 16 blocks of 59 and one of 56. The reports
    // layout leaves that last block short, so its byte total stays 1000.
    const FirmwareImage image = countingImage(1000, 0x0400);
    const struct {
        FlashLayout layout;
        int blockSize;
        size_t blocks;
        size_t bytes;
    } cases[] = {
        {FlashLayout::Reports, 32, 32, 1000},
        {FlashLayout::Reports, 59, 17, 1000},
        // 16 frames of 64: the last one filled up with 0xFF.
        {FlashLayout::Frames, 32, 32, 1024},
    };
    for (const auto &testCase : cases) {
        FlashFileOptions options;
        options.reportBlockSize = testCase.blockSize;
        std::string error;
        const auto text = testCase.layout == FlashLayout::Reports
                              ? reportFlashFile(image, options, error)
                              : byteFlashFile(image, options, error);
        ASSERT_TRUE(text) << error;
        const auto file = script::readFlashFile(*text, testCase.layout, error);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(file->version, 22);
        EXPECT_EQ(file->blocks.size(), testCase.blocks);
        const auto bytes = written(*file, testCase.layout);
        ASSERT_EQ(bytes.size(), testCase.bytes);
        for (size_t index = 0; index < bytes.size(); ++index) {
            // Addresses must run on from the start address without a gap, across block borders
            // too.
            EXPECT_EQ(bytes[index].first, 0x0400 + index);
            const uint8_t expected = index < image.bytes.size() ? image.bytes[index] : 0xFF;
            ASSERT_EQ(bytes[index].second, expected) << index;
        }
    }
}

TEST(FlashFileWriter, ErasedPartsAreLeftOutUnlessKept) {
    FirmwareImage image = countingImage(256, 0);
    // Bytes 64 to 191 are erased, which leaves 128 bytes in two stretches. As reports these are
    // blocks at 0, 32, 192 and 224, so the third one starts at 192; as frames they are two pairs
    // of blocks.
    std::fill(image.bytes.begin() + 64, image.bytes.begin() + 192, 0xFF);
    std::string error;
    FlashFileOptions options;
    const auto reports =
        script::readFlashFile(*reportFlashFile(image, options, error), FlashLayout::Reports, error);
    ASSERT_TRUE(reports);
    EXPECT_EQ(reports->blocks.size(), 4u);
    EXPECT_EQ(reports->blocks[2].addressLow, 192);
    const auto frames =
        script::readFlashFile(*byteFlashFile(image, options, error), FlashLayout::Frames, error);
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->blocks.size(), 4u);
    // With the erased part kept, 256 bytes need four frames of 64, hence eight blocks.
    options.keepErased = true;
    EXPECT_EQ(
        script::readFlashFile(*byteFlashFile(image, options, error), FlashLayout::Frames, error)
            ->blocks.size(),
        8u);
}

TEST(FlashFileWriter, RefusesWhatNoFileCanCarry) {
    std::string error;
    FlashFileOptions options;
    EXPECT_FALSE(reportFlashFile(countingImage(0, 0), options, error));
    // From 0xFFF8 the last of 16 bytes would lie at 0x10007, beyond what a 16-bit address can
    // name.
    EXPECT_FALSE(reportFlashFile(countingImage(16, 0xFFF8), options, error));
    FirmwareImage badVersion = countingImage(16, 0);
    // One above the largest value a byte holds.
    badVersion.version = 256;
    EXPECT_FALSE(byteFlashFile(badVersion, options, error));
    // 8 bytes fit, but the frame they start writes 64.
    EXPECT_TRUE(reportFlashFile(countingImage(8, 0xFFF8), options, error));
    EXPECT_FALSE(byteFlashFile(countingImage(8, 0xFFF8), options, error));
    // One above 59, the block size the read-back test still accepts.
    options.reportBlockSize = 60;
    EXPECT_FALSE(reportFlashFile(countingImage(16, 0), options, error));
}

}  // namespace
}  // namespace korvex::tools
