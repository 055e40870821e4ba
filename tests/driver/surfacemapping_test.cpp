// How the drivers apply a table that covers a lattice of location codes: one
// least-squares surface over its points, on a table of synthetic sensors, and the
// global bilinear fit for other layouts and for tables the surface cannot trust.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>

#include "driver/gridmapping.h"

namespace korvex::driver {
namespace {

constexpr double kRange = 4095.0;

// A modelled sensor, somewhat smaller than the raw range, and how it bends.
struct Sensor {
    const char *name;
    double rotationDegrees = 0.0;
    double radial = 0.0;  // > 0 pin-cushion, < 0 barrel, about the middle
    double bow = 0.0;     // every row bent the same way, which no radial curve gives
    bool upsideDown = false;
};

struct Raw {
    double x;
    double y;
};

Raw rawOf(const Sensor &sensor, double gridX, double gridY) {
    const double angle = sensor.rotationDegrees * M_PI / 180.0;
    const double u0 = gridX / kRange - 0.5;
    const double v0 = gridY / kRange - 0.5;
    const double u = u0 * std::cos(angle) - v0 * std::sin(angle);
    const double v = u0 * std::sin(angle) + v0 * std::cos(angle);
    const double push = 1.0 + sensor.radial * (u * u + v * v);
    const double x = 2048.0 + 3700.0 * (u * push + sensor.bow * v * v);
    const double y = 2040.0 + 3600.0 * v * push;
    return sensor.upsideDown ? Raw{kRange - x, kRange - y} : Raw{x, y};
}

PacketPoint measured(const Sensor &sensor, uint8_t code, Raw noise = {0.0, 0.0}) {
    const MappedPoint target = gridPositionOf(code);
    const Raw raw = rawOf(sensor, target.x, target.y);
    return PacketPoint{code, static_cast<int32_t>(std::lround(raw.x + noise.x)),
                       static_cast<int32_t>(std::lround(raw.y + noise.y))};
}

// The built-in 9- and 25-point sets, in their target order.
const std::vector<uint8_t> kNineCodes = {0x11, 0x81, 0xF1, 0xF8, 0xFF, 0x8F, 0x1F, 0x18, 0x88};
const std::vector<uint8_t> kTwentyFiveCodes = {0x11, 0x41, 0x81, 0xC1, 0xF1, 0xF4, 0xF8, 0xFC, 0xFF,
                                               0xCF, 0x8F, 0x4F, 0x1F, 0x1C, 0x18, 0x14, 0x44, 0x84,
                                               0xC4, 0xC8, 0xCC, 0x8C, 0x4C, 0x48, 0x88};
const std::vector<uint8_t> kTwentyEightCodes = {
    0x11, 0x31, 0x61, 0xA1, 0xD1, 0xF1, 0xF3, 0xF6, 0xFA, 0xFD, 0xFF, 0xDF, 0xAF, 0x6F,
    0x3F, 0x1F, 0x1D, 0x1A, 0x16, 0x13, 0x33, 0xD3, 0xDD, 0x3D, 0x66, 0xA6, 0xAA, 0x6A};

std::vector<PacketPoint> tableOf(const std::vector<uint8_t> &codes, const Sensor &sensor) {
    std::vector<PacketPoint> points;
    for (const uint8_t code : codes) {
        points.push_back(measured(sensor, code));
    }
    return points;
}

struct Errors {
    double rms = 0.0;
    double maximum = 0.0;
};

// Over positions between the table's own, in grid units.
Errors errorsOf(const GridMapping &mapping, const Sensor &sensor) {
    double sum = 0.0;
    Errors errors;
    constexpr int kSteps = 12;
    for (int column = 0; column < kSteps; ++column) {
        for (int row = 0; row < kSteps; ++row) {
            const double gridX = (column + 0.5) * kRange / kSteps;
            const double gridY = (row + 0.5) * kRange / kSteps;
            const Raw raw = rawOf(sensor, gridX, gridY);
            const MappedPoint mapped = mapping.map(static_cast<int32_t>(std::lround(raw.x)),
                                                   static_cast<int32_t>(std::lround(raw.y)));
            const double error = std::hypot(mapped.x - gridX, mapped.y - gridY);
            sum += error * error;
            errors.maximum = std::max(errors.maximum, error);
        }
    }
    errors.rms = std::sqrt(sum / (kSteps * kSteps));
    return errors;
}

// The same points, each measured twice: no lattice any more, so the driver fits them
// with its global bilinear function, and the weights stay even.
GridMapping globalFitOf(std::vector<PacketPoint> points) {
    const std::vector<PacketPoint> once = points;
    points.insert(points.end(), once.begin(), once.end());
    return GridMapping(points);
}

// A linear sensor's curve lies within the surface's terms for both sets, so without
// noise the surface is exact but for the raw values' own rounding (half a raw unit).
TEST(SurfaceMapping, ExactOnNoiselessLinearSensors) {
    const Sensor sensors[] = {
        {"straight"},
        {"turned 2 degrees", 2.0},
        {"upside down", 0.0, 0.0, 0.0, true},
        {"turned and upside down", -1.0, 0.0, 0.0, true},
    };
    for (const Sensor &sensor : sensors) {
        for (const auto *codes : {&kNineCodes, &kTwentyFiveCodes}) {
            SCOPED_TRACE(testing::Message() << sensor.name << ", " << codes->size() << " points");
            const std::vector<PacketPoint> table = tableOf(*codes, sensor);
            const GridMapping mapping(table);
            for (const PacketPoint &point : table) {
                const MappedPoint mapped = mapping.map(point.x, point.y);
                EXPECT_NEAR(mapped.x, gridPositionOf(point.code).x, 1) << std::hex << +point.code;
                EXPECT_NEAR(mapped.y, gridPositionOf(point.code).y, 1) << std::hex << +point.code;
            }
            // Rounded on both axes, between points as well.
            EXPECT_LE(errorsOf(mapping, sensor).maximum, 2.0);
        }
    }
}

struct Bound {
    Errors atMost;               // between the table's points, grid units (4095 across the sensor)
    double beatsTheGlobalFitBy;  // RMS; 0 where the set's terms cannot follow the curve
};

TEST(SurfaceMapping, FollowsEachDistortionWithinItsError) {
    struct Case {
        Sensor sensor;
        Bound nine;
        Bound twentyFive;
    } cases[] = {
        {{"pin-cushion 0.05", 0.0, 0.05}, {{1.4, 2.7}, 10}, {{1.0, 2.2}, 10}},
        {{"pin-cushion 0.15", 0.0, 0.15}, {{4.3, 8.4}, 10}, {{2.7, 4.9}, 10}},
        {{"barrel 0.05", 0.0, -0.05}, {{1.5, 2.8}, 10}, {{1.0, 2.1}, 10}},
        {{"barrel 0.15", 0.0, -0.15}, {{6.8, 12.4}, 8}, {{3.6, 6.5}, 10}},
        {{"pin-cushion 0.10 turned 2 degrees", 2.0, 0.10}, {{2.4, 5.1}, 10}, {{1.5, 2.8}, 10}},
        {{"barrel 0.10 upside down", 0.0, -0.10, 0.0, true}, {{3.3, 6.4}, 10}, {{1.5, 2.9}, 10}},
        // The 9-point set's radial terms have no room for a bow: it stays about where
        // the bilinear fit is, and the full cubic of the 25-point set follows it.
        {{"rows bowed 0.02", 0.0, 0.0, 0.02}, {{11.7, 18.3}, 0}, {{0.8, 1.8}, 8}},
    };
    for (const Case &testCase : cases) {
        for (const auto &[codes, bound] : {std::pair{&kNineCodes, testCase.nine},
                                           std::pair{&kTwentyFiveCodes, testCase.twentyFive}}) {
            SCOPED_TRACE(testing::Message()
                         << testCase.sensor.name << ", " << codes->size() << " points");
            const std::vector<PacketPoint> table = tableOf(*codes, testCase.sensor);
            const Errors surface = errorsOf(GridMapping(table), testCase.sensor);
            EXPECT_LE(surface.rms, bound.atMost.rms);
            EXPECT_LE(surface.maximum, bound.atMost.maximum);
            EXPECT_LE(surface.rms * bound.beatsTheGlobalFitBy,
                      errorsOf(globalFitOf(table), testCase.sensor).rms);
        }
    }
}

// Each table point is one noisy touch. Interpolating through the points would keep
// their noise in full at the points themselves (a share of 1); the surface averages it
// (about 0.54 of it for 25 points, 0.62 for 9, over these tables).
TEST(SurfaceMapping, AveragesTheTableNoise) {
    constexpr double kNoise = 4.0;  // raw units, standard deviation per axis
    constexpr int kTables = 40;
    const Sensor sensor{"pin-cushion 0.05", 0.0, 0.05};
    for (const auto &[codes, shareAtMost] :
         {std::pair{&kNineCodes, 0.75}, std::pair{&kTwentyFiveCodes, 0.65}}) {
        SCOPED_TRACE(testing::Message() << codes->size() << " points");
        std::mt19937 generator(7);
        std::normal_distribution<double> noise(0.0, kNoise);
        double sum = 0.0;
        int count = 0;
        for (int table = 0; table < kTables; ++table) {
            std::vector<PacketPoint> points;
            for (const uint8_t code : *codes) {
                points.push_back(measured(sensor, code, Raw{noise(generator), noise(generator)}));
            }
            const GridMapping mapping(points);
            for (const uint8_t code : *codes) {
                const PacketPoint exact = measured(sensor, code);
                const MappedPoint mapped = mapping.map(exact.x, exact.y);
                // Back into raw units: the sensor is about 3700 raw units wide, 3600
                // high.
                sum += std::pow((mapped.x - gridPositionOf(code).x) * 3700.0 / kRange, 2) +
                       std::pow((mapped.y - gridPositionOf(code).y) * 3600.0 / kRange, 2);
                count += 2;
            }
        }
        EXPECT_LE(std::sqrt(sum / count), shareAtMost * kNoise);
    }
}

std::vector<PacketPoint> withoutPoint(std::vector<PacketPoint> points, size_t index) {
    points.erase(points.begin() + static_cast<long>(index));
    return points;
}

// A nine-point table whose middle column was moved to `x` and `y` of the left column
// (folding or collapsing its cells) or to an x beyond the right column.
std::vector<PacketPoint> middleColumnMoved(bool ontoLeftColumn) {
    const Sensor straight{"straight"};
    std::vector<PacketPoint> points = tableOf(kNineCodes, straight);
    for (PacketPoint &point : points) {
        if ((point.code >> 4) != 8) {
            continue;
        }
        const PacketPoint left =
            measured(straight, static_cast<uint8_t>(0x10 | (point.code & 0x0F)));
        point.x = ontoLeftColumn ? left.x : 4000;
        point.y = ontoLeftColumn ? left.y : point.y;
    }
    return points;
}

// Sound cells, but the 25-point table's second and fourth columns lie close to the
// outer ones: a cubic through them would stretch the edges to ten times the middle's
// scale.
std::vector<PacketPoint> columnsBunchedAtTheEdges() {
    std::vector<PacketPoint> points = tableOf(kTwentyFiveCodes, Sensor{"straight"});
    for (PacketPoint &point : points) {
        const int column = point.code >> 4;
        point.x = column == 4 ? 300 : column == 12 ? 3790 : point.x;
    }
    return points;
}

// Tables the surface cannot trust fall back to the global bilinear fit of the same
// points, and stay in range and free of jumps.
TEST(SurfaceMapping, DegenerateTablesFallBackToTheGlobalFit) {
    std::vector<PacketPoint> onePlace = tableOf(kNineCodes, Sensor{"straight"});
    for (PacketPoint &point : onePlace) {
        point.x = 2000;
        point.y = 2000;
    }
    std::vector<PacketPoint> onALine = tableOf(kTwentyFiveCodes, Sensor{"straight"});
    for (PacketPoint &point : onALine) {
        point.y = point.x;
    }
    const struct {
        const char *name;
        std::vector<PacketPoint> points;
    } cases[] = {
        {"a column beyond the last", middleColumnMoved(false)},
        {"a column collapsed onto another", middleColumnMoved(true)},
        {"every point measured at one place", onePlace},
        {"every point on one line", onALine},
        {"columns bunched at the edges", columnsBunchedAtTheEdges()},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const GridMapping mapping(testCase.points);
        const GridMapping fit = globalFitOf(testCase.points);
        for (int32_t x = 0; x <= 4095; x += 315) {
            for (int32_t y = 0; y <= 4095; y += 315) {
                EXPECT_EQ(mapping.map(x, y).x, fit.map(x, y).x) << x << ", " << y;
                EXPECT_EQ(mapping.map(x, y).y, fit.map(x, y).y) << x << ", " << y;
            }
        }
    }
}

// Layouts that are no full lattice keep the global least-squares fit: these positions
// are what that fit gives.
TEST(SurfaceMapping, OtherLayoutsKeepTheGlobalFit) {
    const Sensor pinCushion{"pin-cushion 0.1", 0.0, 0.1};
    const MappedPoint inputs[] = {{300, 400}, {2048, 2040}, {3500, 1000}, {4095, 4095}};
    struct Case {
        const char *name;
        std::vector<PacketPoint> points;
        MappedPoint expected[4];
    } cases[] = {
        {"five points",
         tableOf({0x11, 0xF1, 0xFF, 0x1F, 0x88}, pinCushion),
         {{205, 271}, {2047, 2048}, {3578, 921}, {4095, 4095}}},
        {"28 points",
         tableOf(kTwentyEightCodes, pinCushion),
         {{180, 247}, {2047, 2047}, {3599, 906}, {4095, 4095}}},
        {"a lattice short of one point",
         withoutPoint(tableOf(kTwentyFiveCodes, pinCushion), 12),
         {{180, 241}, {2046, 2050}, {3601, 904}, {4095, 4095}}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const GridMapping mapping(testCase.points);
        for (size_t input = 0; input < 4; ++input) {
            const MappedPoint mapped = mapping.map(inputs[input].x, inputs[input].y);
            EXPECT_EQ(mapped.x, testCase.expected[input].x) << input;
            EXPECT_EQ(mapped.y, testCase.expected[input].y) << input;
        }
    }
}

// One raw unit further along a line never moves the position by more than the
// surface's steepest slope allows, to the raw range's edges, and raw values beyond the
// range, which no sensor reports, land where the edge does.
TEST(SurfaceMapping, SmoothToTheEdgesAndInRangeBeyond) {
    const Sensor sensors[] = {{"pin-cushion 0.15", 0.0, 0.15},
                              {"barrel 0.15 upside down", 0.0, -0.15, 0.0, true}};
    for (const Sensor &sensor : sensors) {
        for (const auto *codes : {&kNineCodes, &kTwentyFiveCodes}) {
            SCOPED_TRACE(testing::Message() << sensor.name << ", " << codes->size() << " points");
            const GridMapping mapping(tableOf(*codes, sensor));
            for (const int32_t fixed : {0, 40, 2040, 4095}) {
                MappedPoint previousAlongX = mapping.map(0, fixed);
                MappedPoint previousAlongY = mapping.map(fixed, 0);
                for (int32_t along = 1; along <= 4095; ++along) {
                    const MappedPoint alongX = mapping.map(along, fixed);
                    const MappedPoint alongY = mapping.map(fixed, along);
                    ASSERT_LE(std::abs(alongX.x - previousAlongX.x), 3) << fixed << ", " << along;
                    ASSERT_LE(std::abs(alongX.y - previousAlongX.y), 3) << fixed << ", " << along;
                    ASSERT_LE(std::abs(alongY.x - previousAlongY.x), 3) << fixed << ", " << along;
                    ASSERT_LE(std::abs(alongY.y - previousAlongY.y), 3) << fixed << ", " << along;
                    previousAlongX = alongX;
                    previousAlongY = alongY;
                }
            }
            const struct {
                MappedPoint beyond;
                MappedPoint edge;
            } far[] = {{{-100000, 5}, {0, 5}},
                       {{100000, 100000}, {4095, 4095}},
                       {{INT32_MIN, INT32_MAX}, {0, 4095}}};
            for (const auto &[beyond, edge] : far) {
                EXPECT_EQ(mapping.map(beyond.x, beyond.y).x, mapping.map(edge.x, edge.y).x);
                EXPECT_EQ(mapping.map(beyond.x, beyond.y).y, mapping.map(edge.x, edge.y).y);
            }
        }
    }
}

}  // namespace
}  // namespace korvex::driver
