// The drivers' packet check and the mappings they apply: pure functions, tested
// with tables.
#include <gtest/gtest.h>

#include "driver/calibrationpacket.h"
#include "driver/gridmapping.h"
#include "driver/packetbuilder.h"
#include "driver/packetmapping.h"

namespace korvex::driver {
namespace {

using test::packetOf;

TEST(PacketCheck, KnownCheckBytes) {
    const std::vector<uint8_t> &table = defaultLinearizationTable();
    ASSERT_EQ(table.size(), 22u);
    EXPECT_EQ(packetCheckByte(table.data() + 1, table.size() - 1), 0x0F);
    const std::vector<uint8_t> onePoint = {0x02, 0x01, 0x11, 0x12, 0x30, 0xAB, 0xC0};
    EXPECT_EQ(packetCheckByte(onePoint.data() + 1, onePoint.size() - 1), 0x02);
    EXPECT_EQ(packetPoints(onePoint).front().x, 0x123);
    EXPECT_EQ(packetPoints(onePoint).front().y, 0xABC);
}

TEST(PacketCheck, AcceptsOnlyWholeCheckedPackets) {
    std::vector<uint8_t> badCheck = packetOf({{0x11, 100, 200}}, 500);
    badCheck[0] ^= 0x01;
    std::vector<uint8_t> noPoints(500, 0);
    noPoints[0] = packetCheckByte(noPoints.data() + 1, 1);
    // 100 points need 502 bytes; the check byte is right for them all the same.
    std::vector<uint8_t> tooMany(502, 0);
    tooMany[1] = 100;
    tooMany[0] = packetCheckByte(tooMany.data() + 1, 501);
    tooMany.resize(500);
    struct Case {
        const char *name;
        std::vector<uint8_t> buffer;
        size_t acceptedLength;  // 0: refused
    } cases[] = {
        {"one point in 500 bytes", packetOf({{0x11, 100, 200}}, 500), 7},
        {"99 points fill the buffer",
         packetOf(std::vector<PacketPoint>(99, PacketPoint{0x88, 2000, 2000}), 500), 497},
        {"wrong check byte", badCheck, 0},
        {"no points", noPoints, 0},
        {"more points than the buffer holds", tooMany, 0},
        {"shorter than a header", {0x0F}, 0},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto packet = validPacket(testCase.buffer);
        EXPECT_EQ(packet ? packet->size() : 0, testCase.acceptedLength);
    }
}

TEST(GridMapping, GridPositions) {
    EXPECT_EQ(gridPositionOf(0x11).x, 0);
    EXPECT_EQ(gridPositionOf(0xFF).y, 4095);
    EXPECT_EQ(gridPositionOf(0x88).x, 2048);
    EXPECT_EQ(gridPositionOf(0x1F).y, 4095);
    EXPECT_EQ(gridPositionOf(0x1F).x, 0);
}

std::vector<PacketPoint> nineAffinePoints() {
    // Measured at 100 + 0.9 of where each grid point belongs.
    std::vector<PacketPoint> points;
    for (const uint8_t code :
         std::initializer_list<uint8_t>{0x11, 0x81, 0xF1, 0xF8, 0xFF, 0x8F, 0x1F, 0x18, 0x88}) {
        const MappedPoint target = gridPositionOf(code);
        points.push_back(PacketPoint{code, static_cast<int32_t>(100 + 0.9 * target.x),
                                     static_cast<int32_t>(100 + 0.9 * target.y)});
    }
    return points;
}

TEST(GridMapping, Mappings) {
    const std::vector<PacketPoint> identity = packetPoints(defaultLinearizationTable());
    const std::vector<PacketPoint> skewedCorners = {
        {0x11, 200, 300}, {0xF1, 3900, 250}, {0xFF, 3850, 3800}, {0x1F, 150, 3900}};
    struct Case {
        const char *name;
        std::vector<PacketPoint> points;
        MappedPoint in;
        MappedPoint out;
    } cases[] = {
        {"default table, origin", identity, {0, 0}, {0, 0}},
        {"default table, inside", identity, {1234, 3000}, {1234, 3000}},
        {"default table, far corner", identity, {4095, 4095}, {4095, 4095}},
        {"default table clamps", identity, {-500, 5000}, {0, 4095}},
        {"measured corner to grid corner", skewedCorners, {200, 300}, {0, 0}},
        {"other measured corner", skewedCorners, {3850, 3800}, {4095, 4095}},
        {"bottom left", skewedCorners, {150, 3900}, {0, 4095}},
        {"nine points fit exactly", nineAffinePoints(), {1000, 2800}, {1000, 3000}},
        {"one point shifts", {{0x88, 2000, 2100}}, {100, 100}, {148, 48}},
        {"off-grid codes are ignored", {{0x08, 0, 0}, {0x80, 50, 50}}, {700, 800}, {700, 800}},
        {"no points change nothing", {}, {700, 800}, {700, 800}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const MappedPoint mapped = GridMapping(testCase.points).map(testCase.in.x, testCase.in.y);
        EXPECT_NEAR(mapped.x, testCase.out.x, 1);
        EXPECT_NEAR(mapped.y, testCase.out.y, 1);
    }
}

// The fitted mapping is kept between reports; every packet the controller is given must
// still take effect, also one of the same length that differs in a single point.
TEST(PacketMapping, FollowsThePacketItIsGiven) {
    const std::vector<uint8_t> skewed =
        packetOf({{0x11, 200, 300}, {0xF1, 3900, 250}, {0xFF, 3850, 3800}, {0x1F, 150, 3900}});
    const std::vector<uint8_t> shifted =
        packetOf({{0x11, 200, 300}, {0xF1, 3900, 250}, {0xFF, 3850, 3800}, {0x1F, 650, 3900}});
    const std::vector<uint8_t> none;
    PacketMapping mapping;
    const MappedPoint point{1000, 2800};
    for (const std::vector<uint8_t> *packet : {&skewed, &skewed, &shifted, &none, &skewed}) {
        const MappedPoint expected = GridMapping(packetPoints(*packet)).map(point.x, point.y);
        const MappedPoint mapped = mapping.map(*packet, point);
        EXPECT_EQ(mapped.x, expected.x);
        EXPECT_EQ(mapped.y, expected.y);
    }
    EXPECT_NE(mapping.map(skewed, point).x, mapping.map(shifted, point).x);
}

}  // namespace
}  // namespace korvex::driver
