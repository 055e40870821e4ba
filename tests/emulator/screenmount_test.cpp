// Where the emulated sensors put a touch at a desktop point, and the jitter they add:
// pure functions, tested with tables.
#include <gtest/gtest.h>

#include <cmath>

#include "controller/screenmount.h"
#include "controller/touchnoise.h"

namespace korvex::emu {
namespace {

TEST(ScreenMount, RawValuesOfDesktopPoints) {
    // Without rotation and distortion the mapping is linear. The left and right edges give 180 and
    // 3910, so the centre gives their mean, 2045.
    ScreenMount straight;
    straight.mounted = true;
    straight.x = 1920;
    straight.rotationDegrees = 0;
    straight.nonlinearity = 0;
    ScreenMount inverted = straight;
    // The left edge now has the larger raw value, so x falls from 3950 to 140 across the screen.
    inverted.rawLeft = 3950;
    inverted.rawRight = 140;
    ScreenMount beyondRange = straight;
    // The left edge would map to -100, which is below the raw range and comes out as 0.
    beyondRange.rawLeft = -100;
    ScreenMount turned;  // defaults: a little rotation and pin-cushion
    turned.mounted = true;
    struct Case {
        const char *name;
        ScreenMount mount;
        driver::MappedPoint screen;
        driver::MappedPoint raw;
    } cases[] = {
        {"top left corner", straight, {1920, 0}, {180, 230}},
        {"bottom right corner", straight, {3840, 1080}, {3910, 3870}},
        {"centre", straight, {2880, 540}, {2045, 2050}},
        {"an inverted axis", inverted, {3840, 0}, {140, 230}},
        {"clamped to the raw range", beyondRange, {1920, 1080}, {0, 3870}},
        {"the centre stays put under distortion", turned, {960, 540}, {2045, 2050}},
        // Turned 0.4 degrees clockwise and pushed outwards by 1.5 % at the corner.
        {"a distorted corner", turned, {0, 0}, {159, 180}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto raw = rawOfScreenPoint(testCase.mount, testCase.screen.x, testCase.screen.y);
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->x, testCase.raw.x);
        EXPECT_EQ(raw->y, testCase.raw.y);
    }
}

TEST(TouchNoise, SeededGaussianOffsets) {
    TouchNoise first(3.0, 42);
    TouchNoise again(3.0, 42);
    TouchNoise otherSeed(3.0, 43);
    bool seedsDiffer = false;
    double sumX = 0.0;
    double sumSquares = 0.0;
    constexpr int draws = 20000;
    for (int draw = 0; draw < draws; ++draw) {
        const NoiseOffset offset = first.next();
        const NoiseOffset repeated = again.next();
        ASSERT_EQ(offset.x, repeated.x);
        ASSERT_EQ(offset.y, repeated.y);
        // Once a difference is found, the short circuit stops drawing from the third generator;
        // until then all three are at the same draw.
        seedsDiffer = seedsDiffer || otherSeed.next().x != offset.x;
        sumX += offset.x;
        sumSquares += offset.x * offset.x + offset.y * offset.y;
    }
    EXPECT_TRUE(seedsDiffer);
    // Centred, and spread as asked on each axis (generous bounds for 20000 draws).
    EXPECT_NEAR(sumX / draws, 0.0, 0.1);
    // The squares of both axes are summed, hence twice the draws. With a mean of 0 the root of
    // their average is the spread, 3.
    EXPECT_NEAR(std::sqrt(sumSquares / (2 * draws)), 3.0, 0.1);
    // A spread of zero must give exact zeros, not merely small offsets.
    TouchNoise silent(0.0, 42);
    for (int draw = 0; draw < 10; ++draw) {
        const NoiseOffset offset = silent.next();
        EXPECT_EQ(offset.x, 0.0);
        EXPECT_EQ(offset.y, 0.0);
    }
}

TEST(ScreenMount, NoiseIsAddedInRawUnitsBeforeRounding) {
    ScreenMount mount;
    mount.mounted = true;
    mount.rotationDegrees = 0;
    mount.nonlinearity = 0;
    const auto exact = rawOfScreenPoint(mount, 0, 0);
    const auto shifted = rawOfScreenPoint(mount, 0, 0, NoiseOffset{2.6, -1.4});
    ASSERT_TRUE(exact && shifted);
    EXPECT_EQ(exact->x, 180);
    EXPECT_EQ(exact->y, 230);
    // 180 + 2.6 = 182.6 rounds to 183, and 230 - 1.4 = 228.6 rounds to 229; cutting off the
    // fraction would give 182 and 228.
    EXPECT_EQ(shifted->x, 183);
    EXPECT_EQ(shifted->y, 229);
}

TEST(ScreenMount, PointsOffTheSensor) {
    ScreenMount mount;
    // Until it is mounted, a sensor yields no raw point, even for a place its area would cover.
    EXPECT_FALSE(rawOfScreenPoint(mount, 10, 10));
    mount.mounted = true;
    mount.x = 1920;
    // One pixel left of the mount and one below its height are off the sensor, while the edges
    // themselves, 1920 and 1080, still belong to it.
    EXPECT_FALSE(rawOfScreenPoint(mount, 1919, 10));
    EXPECT_FALSE(rawOfScreenPoint(mount, 2000, 1081));
    EXPECT_TRUE(rawOfScreenPoint(mount, 1920, 1080));
}

}  // namespace
}  // namespace korvex::emu
