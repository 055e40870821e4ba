/*
 * Feeds byte sequences straight into a Firmware object, without an emulator process, and compares
 * its reply to every byte. A table of cases drives one parameterized test that builds a new
 * Firmware from the same image for each case, so no case sees another's writes. Single bytes are
 * queries, while 0x01 opens a frame whose result comes with the reply to its closing 0x0D. The
 * last two tests look at what the replies don't show, the counter of capacitive commands and the
 * changed image.
 */
#include "firmware/firmware.h"
#include "firmwarereplies.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvex::emu {
namespace {

// The user area runs from 0x10 to 0x7F. EEPROM address 0x05 lies below it and holds 0x11, and 0x80
// lies just above it and holds 0xFF, so reading them back shows whether a refused write left them
// alone.
FirmwareImage testImage() {
    FirmwareImage image;
    image.identification = 0x87;
    image.version = 21;
    image.custom = 3;
    image.ram[0x20] = 0x5A;
    image.eeprom.fill(0xFF);
    image.eeprom[0x05] = 0x11;
    image.userAreaFirst = 0x10;
    image.userAreaLast = 0x7F;
    return image;
}

// expected needs one reply for each entry in bytes, since whole vectors are compared. name becomes
// part of the test name and must be unique.
struct ByteCase {
    const char *name;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> expected;
};

class FirmwareBytes : public testing::TestWithParam<ByteCase> {};

TEST_P(FirmwareBytes, AnswersEveryByte) {
    Firmware firmware(testImage(), true);
    EXPECT_EQ(replies(firmware, GetParam().bytes), GetParam().expected);
}

// 0xFE reports a refusal. In missing_end_byte the first 0x56 arrives where 0x0D is due: it is
// refused and ends the frame without being run as a query, so the second 0x56 gets 0x87. In the
// address case the first 0x0D fills the parameter's place and only the second closes the frame.
INSTANTIATE_TEST_SUITE_P(
    Protocol, FirmwareBytes,
    testing::Values(
        ByteCase{"queries", {0x56, 0x76, 0x99}, {0x87, 21, 3}},
        ByteCase{"unknown_query", {0x42}, {0xFE}},
        ByteCase{"ram_read", {0x01, 0xF5, 0x20, 0x0D}, {0x00, 0x00, 0x00, 0x5A}},
        ByteCase{"ram_write_then_read",
                 {0x01, 0xFB, 0x77, 0x0D, 0x01, 0xFC, 0x30, 0x0D, 0x01, 0xF5, 0x30, 0x0D},
                 {0, 0, 0, 0x77, 0, 0, 0, 0x77, 0, 0, 0, 0x77}},
        ByteCase{"eeprom_read", {0x01, 0xF9, 0x05, 0x0D}, {0, 0, 0, 0x11}},
        ByteCase{"eeprom_write_in_user_area",
                 {0x01, 0xFA, 0x10, 0x42, 0x0D, 0x01, 0xF9, 0x10, 0x0D},
                 {0, 0, 0, 0, 0x42, 0, 0, 0, 0x42}},
        ByteCase{"eeprom_write_outside_user_area_refused",
                 {0x01, 0xFA, 0x05, 0x42, 0x0D, 0x01, 0xF9, 0x05, 0x0D},
                 {0, 0, 0, 0, 0xFE, 0, 0, 0, 0x11}},
        ByteCase{"eeprom_write_past_user_area_refused",
                 {0x01, 0xFA, 0x80, 0x42, 0x0D, 0x01, 0xF9, 0x80, 0x0D},
                 {0, 0, 0, 0, 0xFE, 0, 0, 0, 0xFF}},
        ByteCase{"user_area_bounds",
                 {0x01, 0xF4, 0x81, 0x0D, 0x01, 0xF4, 0x82, 0x0D},
                 {0, 0, 0, 0x10, 0, 0, 0, 0x7F}},
        ByteCase{"parameter_0x0d_is_an_address", {0x01, 0xF5, 0x0D, 0x0D}, {0, 0, 0, 0x00}},
        ByteCase{"missing_end_byte", {0x01, 0xF5, 0x20, 0x56, 0x56}, {0, 0, 0, 0xFE, 0x87}},
        ByteCase{"unknown_frame_command", {0x01, 0xE0, 0x01, 0x0D, 0x56}, {0, 0, 0, 0xFE, 0x87}},
        ByteCase{"empty_frame", {0x01, 0x0D, 0x76}, {0, 0xFE, 21}}),
    [](const testing::TestParamInfo<ByteCase> &testInfo) { return testInfo.param.name; });

TEST(Firmware, CountsCapacitiveCommands) {
    Firmware firmware(testImage(), true);
    replies(firmware, {0x01, 0xF4, 0x69, 0x0D, 0x01, 0xF4, 0x69, 0x0D});
    EXPECT_EQ(firmware.capacitiveCommands(), 2);
}

TEST(Firmware, EepromWritesChangeTheImage) {
    Firmware firmware(testImage(), true);
    // 0x7F is the last address of the user area, which is inclusive, so the write counts as
    // allowed.
    replies(firmware, {0x01, 0xFA, 0x7F, 0x09, 0x0D});
    EXPECT_EQ(firmware.image().eeprom[0x7F], 0x09);
    EXPECT_EQ(firmware.refusedWrites(), 0);
}

}  // namespace
}  // namespace korvex::emu
