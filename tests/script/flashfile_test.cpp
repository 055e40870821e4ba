/*
 * Feeds short texts to readFlashFile() and compares the blocks it returns with a compact
 * description, or expects an error text when the file must be refused. A file has four leading
 * tokens, of which the first two must be numbers and the second is the block count. Each block
 * then gives its count, two address bytes and the data. Further tests pin down the largest blocks
 * for both layouts and the number reading of tokenNumber().
 */
#include "script/flashfile.h"

#include <gtest/gtest.h>

#include <climits>

namespace korvex::script {
namespace {

struct ReadCase {
    const char *name;
    const char *text;
    FlashLayout layout;
    // Expected blocks as "count:high:low:data..." joined by "|"; null for a refused file.
    const char *blocks;
};

// Turns the blocks into one line so that a single comparison covers them all and a failure prints
// the difference. Two data bytes 170 and 85 at address 1, 0 become 2:1:0:170:85.
std::string describe(const FlashFile &file) {
    std::string text;
    for (const FlashBlock &block : file.blocks) {
        if (!text.empty()) {
            text += "|";
        }
        text += std::to_string(block.count) + ":" + std::to_string(block.addressHigh) + ":" +
                std::to_string(block.addressLow);
        for (const uint8_t value : block.data) {
            text += ":" + std::to_string(value);
        }
    }
    return text;
}

class FlashFileReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FlashFileReading, ReadsOrRefusesTheWholeFile) {
    const ReadCase &testCase = GetParam();
    std::string error;
    const auto file = readFlashFile(testCase.text, testCase.layout, error);
    // A null pointer means refusal, while an empty string is a file that is read and has no
    // blocks.
    if (testCase.blocks == nullptr) {
        // The streamed part is evaluated only if the expectation fails, that is when there is a
        // file to dereference.
        EXPECT_FALSE(file) << describe(*file);
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(describe(*file), testCase.blocks);
}

constexpr FlashLayout kReports = FlashLayout::Reports;
constexpr FlashLayout kFrames = FlashLayout::Frames;

// Tokens that are not numbers are skipped before a count but refused in an address or in data.
// Addresses and data keep their low eight bits, so 300 becomes 44 and -1 becomes 255. In the frame
// layout the second block of a pair has its address tokens passed over, even x and y, and reports
// address 0, 0. A last block without a partner is read with its own address.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlashFileReading,
    ::testing::Values(
        ReadCase{"TwoBlocks", "1 2 0 0 2 1 0 170 85 2 1 2 17 34", kReports,
                 "2:1:0:170:85|2:1:2:17:34"},
        ReadCase{"LinesAndCarriageReturns", "1 2 0 0\r\n2 1 0 170 85\r\n\r\n2 1 2 17 34\r\n",
                 kReports, "2:1:0:170:85|2:1:2:17:34"},
        ReadCase{"WordsBeforeACountArePassedOver", "1 1 x y block: no.1 2 0 16 1 2", kReports,
                 "2:0:16:1:2"},
        ReadCase{"TokensThreeAndFourAreNotRead", "1 1 any thing 1 0 0 9", kReports, "1:0:0:9"},
        ReadCase{"LowEightBitsOfAddressesAndData", "1 1 0 0 2 300 -1 257 511", kReports,
                 "2:44:255:1:255"},
        ReadCase{"NumbersAsPercentDReadsThem", "1 1 0 0 1x 0 16 7abc", kReports, "1:0:16:7"},
        ReadCase{"EmptyBlockAndNoBlocks", "1 1 0 0 0 0 16", kReports, "0:0:16"},
        ReadCase{"NoBlocks", "5 0 0 0", kReports, ""},
        ReadCase{"TrailingTokensAreLeft", "1 1 0 0 1 0 0 9 10 11 junk", kReports, "1:0:0:9"},
        ReadCase{"ReportBlockOf60", "1 1 0 0 60 0 0", kReports, nullptr},
        ReadCase{"EndsInData", "1 2 0 0 2 1 0 170 85 2 1 2 17", kReports, nullptr},
        ReadCase{"EndsBeforeACount", "1 3 0 0 2 1 0 170 85 2 1 2 17 34", kReports, nullptr},
        ReadCase{"EndsInTheHeader", "1 2 0", kReports, nullptr},
        ReadCase{"Empty", "", kReports, nullptr},
        ReadCase{"VersionNotANumber", "v1 1 0 0 1 0 0 9", kReports, nullptr},
        ReadCase{"BlockCountNotANumber", "1 many 0 0 1 0 0 9", kReports, nullptr},
        ReadCase{"DataNotANumber", "1 1 0 0 2 0 0 9 x", kReports, nullptr},
        ReadCase{"AddressNotANumber", "1 1 0 0 2 0 x 9 9", kReports, nullptr},
        ReadCase{"NegativeBlockCount", "1 -1 0 0", kReports, nullptr},
        ReadCase{"NegativeCount", "1 1 0 0 -2 0 0", kReports, nullptr},
        ReadCase{"FarMoreBlocksThanTheFileHolds", "1 2000000000 0 0 1 0 0 5", kReports, nullptr},
        ReadCase{"SecondAddressIsNotRead", "21 2 0 0 1 1 0 1 1 x y 2", kFrames, "1:1:0:1|1:0:0:2"},
        ReadCase{"FramePairOf65", "21 2 0 0 33 1 0", kFrames, nullptr},
        ReadCase{"SingleFrameBlockOf65", "21 1 0 0 65 1 0", kFrames, nullptr},
        ReadCase{"OddLastBlockIsRead", "21 3 0 0 1 1 0 1 1 0 0 2 1 2 0 3", kFrames,
                 "1:1:0:1|1:0:0:2|1:2:0:3"},
        ReadCase{"OddLastBlockMissing", "21 3 0 0 1 1 0 1 1 0 0 2", kFrames, nullptr}),
    [](const ::testing::TestParamInfo<ReadCase> &param) { return param.param.name; });

// Each number brings its own leading space, so the result can be added straight behind a block's
// address.
std::string numbers(int count, int value) {
    std::string text;
    for (int index = 0; index < count; ++index) {
        text += " " + std::to_string(value);
    }
    return text;
}

TEST(FlashFileLimits, LargestBlocksThatFit) {
    std::string error;
    // 59 data bytes are the most a report block may hold; the case ReportBlockOf60 covers the
    // first size that is refused.
    const auto report = readFlashFile("1 1 0 0 59 0 0" + numbers(59, 7), kReports, error);
    ASSERT_TRUE(report) << error;
    EXPECT_EQ(report->blocks[0].data.size(), 59u);
    // In the frame layout the limit applies to a pair together: 40 and 24 make 64 and fit, while
    // 40 and 25 make 65 and are refused below.
    const auto frame = readFlashFile("1 2 0 0 40 0 0" + numbers(40, 7) + " 24 0 0" + numbers(24, 8),
                                     kFrames, error);
    ASSERT_TRUE(frame) << error;
    EXPECT_EQ(frame->blocks[1].data.size(), 24u);
    EXPECT_FALSE(readFlashFile("1 2 0 0 40 0 0" + numbers(40, 7) + " 25 0 0" + numbers(25, 8),
                               kFrames, error));
}

TEST(FlashFileTokens, NumbersAsPercentDReadsThem) {
    struct Case {
        const char *token;
        // Empty when the token doesn't begin with a number.
        std::optional<int32_t> value;
    };
    // Reading stops at the first character that isn't a digit, so 42abc gives 42 and 0x1F gives 0.
    // Leading white space and one sign are accepted, but a sign alone is no number. Values beyond
    // 32 bits are held at the nearest limit and do not wrap.
    const Case cases[] = {
        {"12", 12},
        {"+7", 7},
        {"-3", -3},
        {"\t5", 5},
        {"007", 7},
        {"42abc", 42},
        {"abc", {}},
        {"-", {}},
        {"+x", {}},
        {"0x1F", 0},
        {"", {}},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const Case &testCase : cases) {
        EXPECT_EQ(tokenNumber(testCase.token), testCase.value) << testCase.token;
    }
}

}  // namespace
}  // namespace korvex::script
