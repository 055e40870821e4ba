/*
 * Checks the calculations behind calibration against numbers worked out by hand: the bytes of the
 * calibration packet, the pixel position of a target from its location code, the stretching of raw
 * readings outwards from their centre, and the scaling of a display into the virtual desktop. No
 * fixture is needed, since each test passes in all the data its calculation uses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/calibrationpacket.h"
#include "model/driverarea.h"
#include "model/targetplacement.h"

namespace korvex::model {
namespace {

TEST(CalibrationPacket, LaysOutPointsWithCheckByte) {
    const PointRecord point{0x123, 0xABC, 0, 0, 0x11};
    // The check byte comes first, then the point count, then five bytes for each point: the code
    // and two bytes for each raw value. The twelve bits sit at the top of their two bytes, so
    // 0x123 becomes 12 30 and 0xABC becomes AB C0.
    EXPECT_EQ(buildCalibrationPacket(&point, 1),
              (std::vector<uint8_t>{0x02, 0x01, 0x11, 0x12, 0x30, 0xAB, 0xC0}));
}

TEST(CalibrationPacket, RawValuesKeepTwelveBitsAndCodeItsLowByte) {
    // Both raw values reduce to 0xFFF: 0x1FFF loses its bit 12, and -1 has all of its low twelve
    // bits set. The code 0x1F8 keeps just F8.
    const PointRecord point{0x1FFF, -1, 0, 0, 0x1F8};
    const std::vector<uint8_t> packet = buildCalibrationPacket(&point, 1);
    ASSERT_EQ(packet.size(), 7u);
    EXPECT_EQ(packet[2], 0xF8);
    EXPECT_EQ((std::vector<uint8_t>(packet.begin() + 3, packet.end())),
              (std::vector<uint8_t>{0xFF, 0xF0, 0xFF, 0xF0}));
}

TEST(CalibrationPacket, DefaultLinearizationTableChecksOut) {
    const std::vector<uint8_t> &table = defaultLinearizationTable();
    ASSERT_EQ(table.size(), 22u);
    // The check byte at index 0 covers the 21 bytes behind it and not itself, so the calculation
    // starts at index 1.
    EXPECT_EQ(crc8(table.data() + 1, table.size() - 1, 0x68), table[0]);
    EXPECT_EQ(table[0], 0x0F);
}

TEST(CalibrationPacket, RefusesMorePointsThanTheRequestCarries) {
    std::vector<PointRecord> points(kMaxPointRecords);
    EXPECT_EQ(buildCalibrationPacket(points.data(), kMaxPacketPoints).size(),
              5u * kMaxPacketPoints + 2);
    // Two leading bytes and five for each point must fit the fixed request buffer even at the
    // largest count. One point more, or a negative count, gives an empty packet instead of a
    // shortened one.
    EXPECT_LE(5u * kMaxPacketPoints + 2, kCalibrationRequestSize);
    EXPECT_TRUE(buildCalibrationPacket(points.data(), kMaxPacketPoints + 1).empty());
    EXPECT_TRUE(buildCalibrationPacket(points.data(), -1).empty());
}

TEST(CalibrationPacket, RequestBufferIsZeroBehindThePacket) {
    const PointRecord point{1, 2, 0, 0, 0x88};
    const auto request = calibrationRequest(buildCalibrationPacket(&point, 1));
    EXPECT_EQ(request[1], 1);
    // One point makes a packet of 2 + 5 = 7 bytes, so index 7 is the first byte behind it.
    for (size_t i = 7; i < request.size(); ++i) {
        ASSERT_EQ(request[i], 0) << i;
    }
}

struct PlacementCase {
    int code;
    int width;
    int height;
    int inset;
    int x;
    int y;
};

TEST(TargetPlacement, PlacesCodesOnTheInsetGrid) {
    // The high digit of a code is the column and the low digit the row, both from 1 to 15, and the
    // inset is a percentage of each side. For 0x41 on 1280 x 1024 with inset 5, x is 64 + 3/14 of
    // 1152 = 310.86, cut to 310, and y is 51.2, cut to 51.
    const PlacementCase cases[] = {
        {0x11, 1000, 1000, 20, 200, 200},  {0xF1, 1000, 1000, 20, 800, 200},
        {0xFF, 1000, 1000, 20, 800, 800},  {0x1F, 1000, 1000, 20, 200, 800},
        {0x88, 1920, 1080, 0, 960, 540},   {0x11, 1920, 1080, 0, 0, 0},
        {0xFF, 1920, 1080, 0, 1920, 1080}, {0x41, 1280, 1024, 5, 310, 51},
    };
    for (const PlacementCase &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code << std::dec << " inset " << c.inset);
        PointRecord record{};
        record.code = c.code;
        placeTarget(record, c.width, c.height, c.inset);
        EXPECT_EQ(record.x, c.x);
        EXPECT_EQ(record.y, c.y);
    }
}

TEST(Extrapolation, ScalesAwayFromTheCentre) {
    PointRecord records[] = {{1000, 1000, 0, 0, 0x11},
                             {3000, 1000, 0, 0, 0xF1},
                             {3000, 3000, 0, 0, 0xFF},
                             {1000, 3000, 0, 0, 0x1F}};
    // An inset of 20 on both sides leaves 60 % of the span, so distances from the centre grow by 1
    // / 0.6. The centre is 2000 and the distance 1000 becomes 1666.67, which gives 333 and 3666
    // after truncation.
    extrapolateRawPoints(records, 4, 20);
    const int expected[4][2] = {{333, 333}, {3666, 333}, {3666, 3666}, {333, 3666}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].x, expected[i][0]) << i;
        EXPECT_EQ(records[i].y, expected[i][1]) << i;
    }
}

TEST(Extrapolation, ClampsToTheRawRange) {
    PointRecord records[] = {{1000, 1000, 0, 0, 0x11},
                             {4000, 1000, 0, 0, 0xF1},
                             {4000, 4000, 0, 0, 0xFF},
                             {1000, 4000, 0, 0, 0x1F}};
    // With inset 25 the distances double: from the centre 2500, 1500 becomes 3000. The results
    // -500 and 5500 lie outside the twelve-bit range and end at 0 and 4095.
    extrapolateRawPoints(records, 4, 25);
    const int expected[4][2] = {{0, 0}, {4095, 0}, {4095, 4095}, {0, 4095}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(records[i].x, expected[i][0]) << i;
        EXPECT_EQ(records[i].y, expected[i][1]) << i;
    }
}

TEST(Extrapolation, CentreTruncatesTowardsZero) {
    // Sum -3 over 2 points: centre -1, so the points move to -2 and 1 before clamping.
    PointRecord records[] = {{-2, 0, 0, 0, 0}, {-1, 0, 0, 0, 0}};
    extrapolateRawPoints(records, 2, 0);
    EXPECT_EQ(records[0].x, 0);
    EXPECT_EQ(records[1].x, 0);
    extrapolateRawPoints(records, 0, 20);  // no points, no division
}

struct AreaCase {
    platform::DisplayRect display;
    platform::DisplayRect desktop;
    DriverArea expected;
};

TEST(DriverArea, ScalesTheDisplayIntoTheDesktop) {
    // The last row shows where the truncation falls. The desktop is 1080 high, so the vertical
    // scale is 4096 * 1024 / 1080 = 3883. The offset is 3883 * 56 / 1024 = 212, cut before it is
    // multiplied by 16 to give 3392, and the end lies 1024 * 16 further on at 19776.
    const AreaCase cases[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {4096, 0, 30720, 4096, 0, 17280}},
        {{1920, 0, 3840, 1080}, {0, 0, 3840, 1080}, {2048, 32768, 63488, 4096, 0, 17280}},
        {{0, 0, 1920, 1080}, {0, 0, 3840, 1080}, {2048, 0, 30720, 4096, 0, 17280}},
        // A desktop whose origin is left of and above the primary display.
        {{0, 0, 1280, 1024}, {-1920, -56, 1280, 1024}, {1638, 39312, 59792, 3883, 3392, 19776}},
    };
    for (const AreaCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.display.left << "," << c.display.top);
        EXPECT_EQ(computeDriverArea(c.display, c.desktop), c.expected);
    }
}

}  // namespace
}  // namespace korvex::model
