/*
 * Parses scenario texts and checks the setup they give: defaults for omitted members, controller
 * numbering, firmware, faults and touch noise, and the refusal of bad input. parseScenarioText
 * returns a scenario or nothing, and in the second case leaves a message in its error argument.
 * The tests therefore assert the result before they look inside it.
 */
#include "setup/scenario.h"

#include <gtest/gtest.h>

namespace korvex::emu {
namespace {

TEST(Scenario, EmptyObjectIsOneUsbControllerOnBothDrivers) {
    std::string error;
    const auto scenario = parseScenarioText("{}", error);
    ASSERT_TRUE(scenario) << error;
    EXPECT_TRUE(scenario->usb.present);
    EXPECT_TRUE(scenario->serial.present);
    ASSERT_EQ(scenario->controllers.size(), 1u);
    EXPECT_EQ(scenario->controllers[0].kind, ControllerKind::Usb);
    EXPECT_EQ(scenario->controllers[0].id, 1u);
}

TEST(Scenario, OmittedIdsAndUnitsDoNotClash) {
    std::string error;
    const auto scenario = parseScenarioText(
        R"({"controllers":[{"id":1},{},{"kind":"serial"},{"kind":"serial","id":4},{"unit":1}]})",
        error);
    ASSERT_TRUE(scenario) << error;
    const auto &controllers = scenario->controllers;
    // Ids are counted for each kind separately. The second USB controller gets 2 because 1 is
    // taken, while the first serial one may still have 1.
    EXPECT_EQ(controllers[1].id, 2u);
    EXPECT_EQ(controllers[2].id, 1u);
    EXPECT_EQ(controllers[3].id, 4u);
    EXPECT_EQ(controllers[0].unit, 0u);
    EXPECT_EQ(controllers[1].unit, 1u);
    EXPECT_NE(controllers[0].parentIdPrefix, controllers[1].parentIdPrefix);
    // The prefix must not contain the "&00" that ends it inside a HID path.
    EXPECT_EQ(controllers[0].parentIdPrefix.find("&00"), std::string::npos);
}

TEST(Scenario, ReadsFirmwareAndFaults) {
    std::string error;
    const auto scenario = parseScenarioText(
        R"({"controllers":[{"firmware":{"identification":"0x87","ram":"0102","eeprom":{"0x10":7},
            "user_area":[32,64]},"faults":{"not_ready":2,"not_ready_bytes":{"0x56":5},
            "fail_send_bytes":[118],"refuse_blocks":[3,"0x10"],"silent_blocks":[5],
            "stall_blocks":[7],"stall_ms":3500}}]})",
        error);
    ASSERT_TRUE(scenario) << error;
    const ControllerSetup &setup = scenario->controllers[0];
    // Numbers may be written as JSON numbers or as strings in hex with 0x; member names such as
    // "0x10" are read the same way.
    EXPECT_EQ(setup.firmware.identification, 0x87);
    // The memory text holds two hex digits per byte, so "0102" puts 0x02 at index 1.
    EXPECT_EQ(setup.firmware.ram[1], 0x02);
    EXPECT_EQ(setup.firmware.eeprom[0x10], 7);
    // An EEPROM cell the scenario does not name reads 0xFF.
    EXPECT_EQ(setup.firmware.eeprom[0x11], 0xFF);
    EXPECT_EQ(setup.firmware.userAreaFirst, 32);
    // A count given for one byte wins over the general one: 0x56 has its own 5, while 0x76 falls
    // back to the 2 of not_ready.
    EXPECT_EQ(setup.faults.notReadyPollsFor(0x56), 5);
    EXPECT_EQ(setup.faults.notReadyPollsFor(0x76), 2);
    EXPECT_EQ(setup.faults.failSendBytes.count(118), 1u);
    using Treatment = BootloaderFaults::Treatment;
    const BootloaderFaults &loader = setup.faults.bootloader;
    EXPECT_EQ(loader.treatmentOf(3), Treatment::Refuse);
    // Block 16 was listed as the string "0x10", next to the plain number 3 in the same array.
    EXPECT_EQ(loader.treatmentOf(16), Treatment::Refuse);
    EXPECT_EQ(loader.treatmentOf(5), Treatment::Silent);
    EXPECT_EQ(loader.treatmentOf(7), Treatment::Stall);
    EXPECT_EQ(loader.stallMs, 3500);
    // A block in none of the three lists is treated normally.
    EXPECT_EQ(loader.treatmentOf(4), Treatment::Normal);
}

TEST(Scenario, ReadsTheTouchNoise) {
    std::string error;
    const auto scenario = parseScenarioText(
        R"({"controllers":[{"screen":{"noise":2.5,"noise_seed":"0x2A"}},{"screen":{}}]})", error);
    ASSERT_TRUE(scenario) << error;
    EXPECT_EQ(scenario->controllers[0].screen.noise, 2.5);
    EXPECT_EQ(scenario->controllers[0].screen.noiseSeed, 42u);
    // A mount that names no noise has none.
    EXPECT_EQ(scenario->controllers[1].screen.noise, 0.0);
}

TEST(Scenario, RejectsWhatItCannotMean) {
    // Covers unknown names, duplicate ids, values out of range or in the wrong order, bad digits
    // and wrong JSON types, up to a top level that is not an object.
    const char *const bad[] = {
        R"({"controllers":[{"kind":"parallel"}]})",
        R"({"controllers":[{"id":1},{"id":1}]})",
        R"({"controllers":[{"id":300}]})",
        R"({"controllers":[{"firmware":{"user_area":[64,32]}}]})",
        R"({"controllers":[{"firmware":{"ram":"0g"}}]})",
        R"({"controllers":[{"screen":{"noise":-1}}]})",
        R"({"controllers":[{"faults":{"refuse_blocks":[-1]}}]})",
        R"({"controllers":[{"faults":{"stall_blocks":["x"]}}]})",
        R"({"controllers":[{"screen":{"noise_seed":-5}}]})",
        R"({"controllers":{}})",
        R"([1,2])",
    };
    for (const char *text : bad) {
        // A fresh string for each text, so a message left by an earlier one cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(parseScenarioText(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace korvex::emu
