#include <gtest/gtest.h>

#include <vector>

#include "script/scriptlink.h"

namespace korvex::test {
namespace {

struct LengthCase {
    std::vector<uint8_t> commandBytes;  // from byte 1 of the area on
    size_t length;
};

class ScriptCommandLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ScriptCommandLengthTest, CountsUpToTheThirdZero) {
    uint8_t area[script::kScriptReportSize] = {};
    std::copy(GetParam().commandBytes.begin(), GetParam().commandBytes.end(), area + 1);
    area[0] = 0x77;  // byte 0 is never part of the command
    EXPECT_EQ(GetParam().length, script::ScriptLink::commandLength(area));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptCommandLengthTest,
    ::testing::Values(
        // The zero address belongs to the command: the third zero comes after 0x0D.
        LengthCase{{0x01, 0xF5, 0x00, 0x0D}, 4}, LengthCase{{0x56}, 1},
        LengthCase{{0x01, 0xFA, 0x10, 0x00, 0x0D}, 5},
        LengthCase{{0x01, 0x00, 0x00, 0x00, 0x0D}, 1}, LengthCase{{}, 0},
        // Fewer than three zeros among the ten bytes: nothing is sent.
        LengthCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0},
        LengthCase{{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0}, 0},
        LengthCase{{1, 2, 3, 4, 5, 6, 7, 0, 0, 0}, 7}));

}  // namespace
}  // namespace korvex::test
