// Every scenario shipped in emulator/scenarios starts the emulator and holds what the
// emulator's notes say it holds, so a shipped file can neither rot nor drift from its
// description.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "driver/requestcodes.h"
#include "driverclient.h"
#include "support/emulatorprocess.h"

namespace korvex::emu {
namespace {

// One row of the table below: a scenario file, the words that describe it, and the facts to check
// in the running emulator.
struct ShippedScenario {
    const char *file;
    const char *claim;  // the file's description in the emulator's notes
    bool usbDriver;
    bool serialDriver;
    std::string kinds;  // one letter per controller in scenario order: 'u' USB, 's' serial
    // What else the claim says; nullptr when the kinds say it all.
    void (*holds)(const test::EmulatorProcess &emulator);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the file name in place of a dump of the struct.
void PrintTo(const ShippedScenario &scenario, std::ostream *out) {
    *out << scenario.file;
}

std::string kindsOf(const QJsonObject &state) {
    std::string kinds;
    for (const auto &controller : state.value("controllers").toArray()) {
        // Every kind other than "usb" counts as serial. One serial and two USB controllers give
        // "suu", so both number and order are compared.
        kinds += controller.toObject().value("kind").toString() == "usb" ? 'u' : 's';
    }
    return kinds;
}

// Positions count from 0 in scenario order and are not controller ids. A missing member gives an
// empty object, whose numbers then read as 0.
QJsonObject screenOf(const test::EmulatorProcess &emulator, int position) {
    return emulator.controllerState(position).value("screen").toObject();
}

QJsonObject firmwareOf(const test::EmulatorProcess &emulator, int position) {
    return emulator.controllerState(position).value("firmware").toObject();
}

// The controller's display text and its mount's place and size on the desktop.
void expectMount(const test::EmulatorProcess &emulator, int position, const char *displayText,
                 int x) {
    // Names the position in failure messages, since one scenario calls this for several
    // controllers.
    SCOPED_TRACE(position);
    EXPECT_EQ(emulator.controllerState(position).value("display_text").toString(), displayText);
    const QJsonObject screen = screenOf(emulator, position);
    EXPECT_EQ(screen.value("x").toInt(), x);
    EXPECT_EQ(screen.value("y").toInt(), 0);
    EXPECT_EQ(screen.value("width").toInt(), 1920);
    EXPECT_EQ(screen.value("height").toInt(), 1080);
}

// Compares the raw values at the two ends of an axis: 3950 on the left and 140 on the right run
// backwards. Equal ends do not.
bool runsBackwards(const QJsonObject &screen, const char *low, const char *high) {
    return screen.value(low).toInt() > screen.value(high).toInt();
}

constexpr const char *kDisplay1 = R"(\\.\DISPLAY1)";
constexpr const char *kDisplay2 = R"(\\.\DISPLAY2)";

// Must list exactly the files in the scenario folder. A new file needs a row here, with a check
// function when its claim says more than the kinds and the drivers do.
const std::vector<ShippedScenario> kShipped = {
    {"demo.json", "one serial, two USB, the second the capacitive model 0x87", true, true, "suu",
     [](const test::EmulatorProcess &emulator) {
         // Position 0 is the serial controller, so 1 and 2 are the USB ones. The first must differ
         // from 0x87 to show that only the second is the capacitive model.
         EXPECT_NE(firmwareOf(emulator, 1).value("identification").toInt(), 0x87);
         EXPECT_EQ(firmwareOf(emulator, 2).value("identification").toInt(), 0x87);
     }},
    {"dual-display.json",
     "two USB controllers: ID 1 on DISPLAY1 at 0,0 1920x1080, ID 2 on DISPLAY2 at 1920,0 "
     "1920x1080 with its x axis backwards",
     true, true, "uu",
     [](const test::EmulatorProcess &emulator) {
         EXPECT_EQ(emulator.controllerState(0).value("id").toInt(), 1);
         EXPECT_EQ(emulator.controllerState(1).value("id").toInt(), 2);
         expectMount(emulator, 0, kDisplay1, 0);
         expectMount(emulator, 1, kDisplay2, 1920);
         // Both controllers and both axes of the second are looked at, so a file that turns the
         // wrong axis or the wrong screen fails.
         EXPECT_FALSE(runsBackwards(screenOf(emulator, 0), "raw_left", "raw_right"));
         EXPECT_TRUE(runsBackwards(screenOf(emulator, 1), "raw_left", "raw_right"));
         EXPECT_FALSE(runsBackwards(screenOf(emulator, 1), "raw_top", "raw_bottom"));
     }},
    {"dual-display-mixed.json",
     "the same desktop, a serial controller on DISPLAY1 and a USB one on DISPLAY2 with its y "
     "axis backwards",
     true, true, "su",
     [](const test::EmulatorProcess &emulator) {
         expectMount(emulator, 0, kDisplay1, 0);
         expectMount(emulator, 1, kDisplay2, 1920);
         // The mirror image of the file before: here y runs backwards on the second screen and x
         // does not.
         EXPECT_FALSE(runsBackwards(screenOf(emulator, 0), "raw_top", "raw_bottom"));
         EXPECT_TRUE(runsBackwards(screenOf(emulator, 1), "raw_top", "raw_bottom"));
         EXPECT_FALSE(runsBackwards(screenOf(emulator, 1), "raw_left", "raw_right"));
     }},
    {"single-usb.json", "one USB controller", true, true, "u", nullptr},
    {"single-serial.json", "one serial controller", true, true, "s", nullptr},
    {"vantro.json", "Vantro controllers, bit 15 clear, then set", true, true, "uu",
     [](const test::EmulatorProcess &emulator) {
         for (int position = 0; position < 2; ++position) {
             EXPECT_TRUE(emulator.controllerState(position)
                             .value("product_string")
                             .toString()
                             .contains("Vantro"));
         }
         // 0x8000 is bit 15 alone. A version of 0x0101 masks to 0 and 0x8101 to 0x8000, so the
         // lower bits do not affect the check.
         EXPECT_EQ(emulator.controllerState(0).value("hid_version").toInt() & 0x8000, 0);
         EXPECT_NE(emulator.controllerState(1).value("hid_version").toInt() & 0x8000, 0);
     }},
    {"not-ready.json",
     "a USB and a serial controller, each not ready three polls long before every reply", true,
     true, "us",
     [](const test::EmulatorProcess &) {
         for (const ControllerKind kind : {ControllerKind::Usb, ControllerKind::Serial}) {
             SCOPED_TRACE(kindName(kind));
             // The byte exchange names no controller, so the one selected here answers it. A
             // failed assertion leaves only this function, skipping the kinds that remain.
             ASSERT_TRUE(
                 test::driverRequest(kind, driver::ioctl::kSelectController, test::u32Buffer(1)));
             // Timeout high byte, low byte, the identification query.
             const auto impatient =
                 test::driverRequest(kind, driver::ioctl::kExchangeByte, {0, 0, 0x56});
             const auto patient =
                 test::driverRequest(kind, driver::ioctl::kExchangeByte, {0, 50, 0x56});
             ASSERT_TRUE(impatient && patient);
             // With a timeout of 0 the three polls are not waited out and the third byte comes
             // back as 0xFF. With 0 and 50, that is 0 * 256 + 50, the wait is long enough and the
             // same place holds the identification.
             EXPECT_EQ((*impatient)[2], 0xFF);
             EXPECT_EQ((*patient)[2], 0x01);
         }
     }},
    {"bootloader.json", "a USB controller in its boot loader", true, true, "u",
     [](const test::EmulatorProcess &emulator) {
         EXPECT_TRUE(emulator.controllerState(0).value("bootloader").toBool());
         EXPECT_EQ(emulator.controllerState(0).value("driver_index").toInt(), 0);
         // In the boot loader the device appears on HID under product 0xB007, while the controller
         // of hid-only.json is found under 0x0001.
         EXPECT_EQ(platform::createSystemHid()->enumerate(0x2B6F, 0xB007).size(), 1u);
     }},
    {"none.json", "no drivers, no controllers", false, false, "", nullptr},
    {"hid-only.json", "no drivers, one USB controller on HID", false, false, "u",
     [](const test::EmulatorProcess &) {
         // The kinds alone show that the controller exists; this shows that it can be found over
         // HID although neither driver is present.
         EXPECT_EQ(platform::createSystemHid()->enumerate(0x2B6F, 0x0001).size(), 1u);
     }},
    {"many.json", "16 serial + 16 USB, for benchmarks", true, true,
     std::string(16, 's') + std::string(16, 'u'), nullptr},
    {"firmware-update.json",
     "a USB and a serial controller on version 21, for the sample flash files in firmware/", true,
     true, "us",
     [](const test::EmulatorProcess &emulator) {
         // The version appears twice in the state, as what the firmware reports and as that of the
         // application in flash, and the two must agree at the start.
         for (int position = 0; position < 2; ++position) {
             SCOPED_TRACE(position);
             const QJsonObject firmware = firmwareOf(emulator, position);
             EXPECT_EQ(firmware.value("version").toInt(), 21);
             EXPECT_EQ(firmware.value("flash").toObject().value("application_version").toInt(), 21);
         }
     }},
};

// Empty without KORVEX_SOURCE_DIR, which the test's runner sets.
std::filesystem::path scenarioFolder() {
    const char *source = std::getenv("KORVEX_SOURCE_DIR");
    return source ? std::filesystem::path(source) / "emulator" / "scenarios"
                  : std::filesystem::path();
}

TEST(ShippedScenarioFiles, EachIsDescribedHere) {
    // This must come first, because iterating over an empty path throws.
    ASSERT_FALSE(scenarioFolder().empty()) << "KORVEX_SOURCE_DIR is not set";
    std::set<std::string> files;
    // Takes every entry of the folder but does not descend into subfolders, so anything else put
    // there also needs a row.
    for (const auto &entry : std::filesystem::directory_iterator(scenarioFolder())) {
        files.insert(entry.path().filename().string());
    }
    std::set<std::string> described;
    for (const ShippedScenario &scenario : kShipped) {
        described.insert(scenario.file);
    }
    // Comparing whole sets catches both directions: a file without a row and a row without a file.
    EXPECT_EQ(files, described);
}

// Needs no state of its own; it only ties the parameter type to the tests below.
class ShippedScenarios : public testing::TestWithParam<ShippedScenario> {};

TEST_P(ShippedScenarios, RunAndHoldWhatTheySay) {
    const ShippedScenario &scenario = GetParam();
    SCOPED_TRACE(scenario.claim);
    // Each row gets its own emulator, which lives until the end of the test, so the check function
    // can still query it.
    const auto emulator =
        test::EmulatorProcess::fromFile((scenarioFolder() / scenario.file).string());
    ASSERT_TRUE(emulator->isRunning()) << emulator->error();
    const QJsonObject state = emulator->state();
    const QJsonObject drivers = state.value("drivers").toObject();
    // An absent member reads as false, so a file without drivers passes only with false in its
    // row.
    EXPECT_EQ(drivers.value("usb").toObject().value("present").toBool(), scenario.usbDriver);
    EXPECT_EQ(drivers.value("serial").toObject().value("present").toBool(), scenario.serialDriver);
    EXPECT_EQ(kindsOf(state), scenario.kinds);
    // Runs last, when the number and order of the controllers have been compared, since the check
    // functions address them by position.
    if (scenario.holds != nullptr) {
        scenario.holds(*emulator);
    }
}

std::string testNameOf(const testing::TestParamInfo<ShippedScenario> &info) {
    std::string name = std::filesystem::path(info.param.file).stem().string();
    for (char &c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedScenarios, testing::ValuesIn(kShipped), testNameOf);

}  // namespace
}  // namespace korvex::emu
