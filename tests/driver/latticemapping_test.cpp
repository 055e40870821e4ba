// How the drivers apply a table that covers a lattice of location codes: locally, cell
// by cell, where other layouts keep the global least-squares fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "driver/gridmapping.h"

namespace korvex::driver {
namespace {

constexpr double kRange = 4095.0;

// Where a grid position is measured on a sensor with pin-cushion (k > 0) or barrel
// (k < 0) distortion about its centre, somewhat smaller than the raw range.
PacketPoint measured(uint8_t code, double gridX, double gridY, double k) {
    const double u = gridX / kRange - 0.5;
    const double v = gridY / kRange - 0.5;
    const double push = 1.0 + k * (u * u + v * v);
    return PacketPoint{code, static_cast<int32_t>(std::lround(2048.0 + 3700.0 * u * push)),
                       static_cast<int32_t>(std::lround(2040.0 + 3600.0 * v * push))};
}

PacketPoint measured(uint8_t code, double k) {
    const MappedPoint target = gridPositionOf(code);
    return measured(code, target.x, target.y, k);
}

std::vector<PacketPoint> tableOf(std::initializer_list<uint8_t> codes, double k) {
    std::vector<PacketPoint> points;
    for (const uint8_t code : codes) {
        points.push_back(measured(code, k));
    }
    return points;
}

// The built-in 9- and 25-point sets, in their target order.
std::vector<PacketPoint> ninePoints(double k) {
    return tableOf({0x11, 0x81, 0xF1, 0xF8, 0xFF, 0x8F, 0x1F, 0x18, 0x88}, k);
}

std::vector<PacketPoint> twentyFivePoints(double k) {
    return tableOf({0x11, 0x41, 0x81, 0xC1, 0xF1, 0xF4, 0xF8, 0xFC, 0xFF, 0xCF, 0x8F, 0x4F, 0x1F,
                    0x1C, 0x18, 0x14, 0x44, 0x84, 0xC4, 0xC8, 0xCC, 0x8C, 0x4C, 0x48, 0x88},
                   k);
}

std::vector<PacketPoint> twentyEightPoints(double k) {
    return tableOf(
        {0x11, 0x31, 0x61, 0xA1, 0xD1, 0xF1, 0xF3, 0xF6, 0xFA, 0xFD, 0xFF, 0xDF, 0xAF, 0x6F,
         0x3F, 0x1F, 0x1D, 0x1A, 0x16, 0x13, 0x33, 0xD3, 0xDD, 0x3D, 0x66, 0xA6, 0xAA, 0x6A},
        k);
}

TEST(LatticeMapping, ExactAtEveryTablePoint) {
    for (const double k : {0.0, 0.1, -0.1, 0.3}) {
        for (const auto &table : {ninePoints(k), twentyFivePoints(k)}) {
            SCOPED_TRACE(testing::Message() << table.size() << " points, k " << k);
            const GridMapping mapping(table);
            for (const PacketPoint &point : table) {
                const MappedPoint mapped = mapping.map(point.x, point.y);
                const MappedPoint target = gridPositionOf(point.code);
                EXPECT_EQ(mapped.x, target.x) << std::hex << int{point.code};
                EXPECT_EQ(mapped.y, target.y) << std::hex << int{point.code};
            }
        }
    }
}

// One raw unit further along a line never moves the position by more than the table's
// steepest slope allows, across cell borders and beyond the measured area alike.
TEST(LatticeMapping, ContinuousAcrossCellBorders) {
    const GridMapping mapping(twentyFivePoints(0.2));
    const PacketPoint centre = measured(0x88, 0.2);
    const PacketPoint border = measured(0x48, 0.2);  // a vertex between four cells
    struct Line {
        const char *name;
        int32_t fixed;
        bool horizontal;
    } lines[] = {
        {"through the centre row", centre.y, true},
        {"along a column of vertices", border.x, false},
        {"beside a column of vertices", border.x + 1, false},
        {"close to the top edge", 40, true},
    };
    for (const Line &line : lines) {
        SCOPED_TRACE(line.name);
        MappedPoint previous =
            line.horizontal ? mapping.map(0, line.fixed) : mapping.map(line.fixed, 0);
        for (int32_t along = 1; along <= 4095; ++along) {
            const MappedPoint next =
                line.horizontal ? mapping.map(along, line.fixed) : mapping.map(line.fixed, along);
            ASSERT_LE(std::abs(next.x - previous.x), 3) << along;
            ASSERT_LE(std::abs(next.y - previous.y), 3) << along;
            previous = next;
        }
    }
}

double rmsError(const GridMapping &mapping, double k) {
    // Interior test positions, off the table's own points.
    double sum = 0.0;
    int count = 0;
    for (int column = 0; column < 12; ++column) {
        for (int row = 0; row < 12; ++row) {
            const double gridX = (column + 0.5) * kRange / 12.0;
            const double gridY = (row + 0.5) * kRange / 12.0;
            const PacketPoint raw = measured(0x88, gridX, gridY, k);
            const MappedPoint mapped = mapping.map(raw.x, raw.y);
            sum += std::pow(mapped.x - gridX, 2) + std::pow(mapped.y - gridY, 2);
            ++count;
        }
    }
    return std::sqrt(sum / count);
}

TEST(LatticeMapping, FollowsDistortionThatTheGlobalFitCannot) {
    struct Case {
        const char *name;
        double k;
        double latticeAtMost;  // grid units RMS
        double fitAtLeast;
    } cases[] = {
        {"mild pin-cushion", 0.05, 4.0, 10.0},
        {"strong pin-cushion", 0.15, 12.0, 30.0},
        {"mild barrel", -0.05, 4.0, 10.0},
        {"strong barrel", -0.15, 12.0, 30.0},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::vector<PacketPoint> table = twentyFivePoints(testCase.k);
        // The centre measured twice makes the same points an irregular table, which
        // the driver fits as a whole.
        std::vector<PacketPoint> irregular = table;
        irregular.push_back(table.back());
        const double lattice = rmsError(GridMapping(table), testCase.k);
        const double fit = rmsError(GridMapping(irregular), testCase.k);
        EXPECT_LE(lattice, testCase.latticeAtMost);
        EXPECT_GE(fit, testCase.fitAtLeast);
        // Cells a quarter of the sensor wide leave a curvature residue of their own.
        EXPECT_LE(lattice * 3.0, fit);
    }
}

std::vector<PacketPoint> withoutPoint(std::vector<PacketPoint> points, size_t index) {
    points.erase(points.begin() + static_cast<long>(index));
    return points;
}

// A nine-point table whose middle column was moved to `x` and `y` of the left column
// (folding or collapsing its cells) or to an x beyond the right column.
std::vector<PacketPoint> middleColumnMoved(bool ontoLeftColumn) {
    std::vector<PacketPoint> points = ninePoints(0.0);
    for (PacketPoint &point : points) {
        if ((point.code >> 4) != 8) {
            continue;
        }
        const PacketPoint left = measured(static_cast<uint8_t>(0x10 | (point.code & 0x0F)), 0.0);
        point.x = ontoLeftColumn ? left.x : 4000;
        point.y = ontoLeftColumn ? left.y : point.y;
    }
    return points;
}

// Layouts that are no full lattice, and lattices with unusable cells, keep the global
// least-squares fit: these positions are what that fit gives.
TEST(LatticeMapping, OtherLayoutsKeepTheGlobalFit) {
    std::vector<PacketPoint> onePlace = ninePoints(0.0);
    for (PacketPoint &point : onePlace) {
        point.x = 2000;
        point.y = 2000;
    }
    const MappedPoint inputs[] = {{300, 400}, {2048, 2040}, {3500, 1000}, {4095, 4095}};
    struct Case {
        const char *name;
        std::vector<PacketPoint> points;
        MappedPoint expected[4];
    } cases[] = {
        {"five points",
         tableOf({0x11, 0xF1, 0xFF, 0x1F, 0x88}, 0.1),
         {{205, 271}, {2047, 2048}, {3578, 921}, {4095, 4095}}},
        {"28 points",
         twentyEightPoints(0.1),
         {{180, 247}, {2047, 2047}, {3599, 906}, {4095, 4095}}},
        {"a lattice short of one point",
         withoutPoint(twentyFivePoints(0.1), 12),
         {{180, 241}, {2046, 2050}, {3601, 904}, {4095, 4095}}},
        {"a column beyond the last",
         middleColumnMoved(false),
         {{111, 182}, {1522, 2048}, {2695, 865}, {3175, 4095}}},
        {"a column collapsed onto another",
         middleColumnMoved(true),
         {{1109, 182}, {2559, 2048}, {3765, 865}, {4095, 4095}}},
        {"every point measured at one place",
         onePlace,
         {{348, 448}, {2096, 2088}, {3548, 1048}, {4095, 4095}}},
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

// Inverted axes still make a sound lattice, and points far off the sensor stay in range.
TEST(LatticeMapping, InvertedAxesAndPointsFarOutside) {
    std::vector<PacketPoint> upsideDown = twentyFivePoints(0.1);
    for (PacketPoint &point : upsideDown) {
        point.x = 4095 - point.x;
        point.y = 4095 - point.y;
    }
    std::vector<PacketPoint> mirrored = ninePoints(-0.1);
    for (PacketPoint &point : mirrored) {
        point.x = 4095 - point.x;
    }
    for (const auto &table : {upsideDown, mirrored}) {
        SCOPED_TRACE(testing::Message() << table.size() << " points");
        const GridMapping mapping(table);
        for (const PacketPoint &point : table) {
            EXPECT_EQ(mapping.map(point.x, point.y).x, gridPositionOf(point.code).x);
            EXPECT_EQ(mapping.map(point.x, point.y).y, gridPositionOf(point.code).y);
        }
        for (const MappedPoint far : {MappedPoint{-100000, 5}, MappedPoint{100000, 100000},
                                      MappedPoint{INT32_MIN, INT32_MAX}}) {
            const MappedPoint mapped = mapping.map(far.x, far.y);
            EXPECT_TRUE(mapped.x >= 0 && mapped.x <= 4095 && mapped.y >= 0 && mapped.y <= 4095);
        }
    }
}

}  // namespace
}  // namespace korvex::driver
