// A touch screen's positions in its own axis ranges, turned into the driver's raw
// 0..4095; positions outside the ranges are clamped and counted.
#include <gtest/gtest.h>

#include "driver/korvexd/rawscale.h"

namespace korvex::driver {
namespace {

TEST(RawScale, PositionsInTheDriversRange) {
    struct Case {
        const char *name;
        RawScale::Range x, y;
        int inX, inY;
        MappedPoint raw;
        uint64_t outside;
    } cases[] = {
        {"the driver's own range passes unchanged",
         {0, 4095},
         {0, 4095},
         1234,
         3000,
         {1234, 3000},
         0},
        {"edges", {0, 4095}, {0, 4095}, 4095, 0, {4095, 0}, 0},
        {"a 16-bit range", {0, 65535}, {0, 65535}, 32768, 65535, {2048, 4095}, 0},
        {"an offset range", {100, 1100}, {-500, 500}, 600, 0, {2048, 2048}, 0},
        {"beyond the maximum is clamped", {0, 4095}, {0, 4095}, 5000, 4095, {4095, 4095}, 1},
        {"below the minimum is clamped", {0, 4095}, {0, 4095}, -7, -1, {0, 0}, 2},
        {"a range that spans the whole int",
         {INT32_MIN, INT32_MAX},
         {0, 1},
         INT32_MAX,
         1,
         {4095, 4095},
         0},
        {"a range of one value", {5, 5}, {5, 5}, 5, 9, {0, 0}, 1},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RawScale scale(testCase.x, testCase.y);
        const MappedPoint raw = scale.raw(testCase.inX, testCase.inY);
        EXPECT_EQ(raw.x, testCase.raw.x);
        EXPECT_EQ(raw.y, testCase.raw.y);
        EXPECT_EQ(scale.takeOutOfRange(), testCase.outside);
        EXPECT_EQ(scale.takeOutOfRange(), 0u);
    }
}

}  // namespace
}  // namespace korvex::driver
