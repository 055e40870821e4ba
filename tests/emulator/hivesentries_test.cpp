/*
 * Checks the registry entries that the emulator writes for its controllers, and which of them it
 * reads back. Each test starts an emulator, opens the registry at the path the emulator gives, and
 * compares the keys with the emulator's own account from controllerState() or with the HID devices
 * it shows. The first tests read the lists of devices and follow them from a HID path to a
 * controller's id. The later ones unplug, restart or send a reload request and then look again,
 * which shows when stored values take effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/packetbuilder.h"
#include "driver/requestcodes.h"
#include "driverclient.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "support/emulatorprocess.h"

namespace korvex::emu {
namespace {

namespace ioctl = driver::ioctl;

using platform::RegistryAccess;
using platform::RegistryHive;
using platform::RegistryKey;

// Gives a string value without its terminator: the data is cut at the first zero byte, or kept
// whole if there is none. A missing value gives a text that starts with "<", which the lookup
// below uses to find the end of a list.
std::string text(const RegistryKey &key, const std::string &name) {
    const auto value = key.value(name);
    if (!value) {
        return "<missing>";
    }
    std::string data(value->data.begin(), value->data.end());
    return data.substr(0, data.find('\0'));
}

// The driver-key lookup a program does to find a USB controller's HID interface:
// the HID path names the parent's instance prefix, the device key behind the
// driver's Enum list holds it, and the Driver value's instance number is the ID.
int controllerIdOfHidPath(const RegistryHive &hive, const std::string &path) {
    const size_t product = path.find("pid_0001");
    // Skips the eight characters of pid_0001 and the separator behind them. From a path with
    // "pid_0001#7&1a2b&0&0000" this leaves "7&1a2b&0", since "&00" first matches at the last
    // group. The path must hold both marks in lower case.
    const size_t start = product + 9;
    const size_t end = path.find("&00");
    const std::string prefix = path.substr(start, end - start);
    RegistryKey list;
    if (hive.openKey("SYSTEM\\CurrentControlSet\\Services\\korvexu\\Enum", RegistryAccess::Read,
                     list) != 0) {
        return -1;
    }
    // The list names its values 0, 1, 2 and so on, each holding a device's path below Enum. The
    // first missing number ends the loop.
    for (int i = 0; !text(list, std::to_string(i)).starts_with("<"); ++i) {
        RegistryKey device;
        if (hive.openKey("SYSTEM\\CurrentControlSet\\Enum\\" + text(list, std::to_string(i)),
                         RegistryAccess::Read, device) != 0) {
            // An entry without a device key is passed over, so the entries after it are still
            // tried.
            continue;
        }
        if (text(device, "ParentIdPrefix") == prefix) {
            const std::string driver = text(device, "Driver");
            // Looks for a backslash followed by the digit 0, where the instance number begins. A
            // Driver value ending in \0003 gives stoi the text "0003", so the id is 3.
            const size_t backslash = driver.find("\\0");
            return backslash == std::string::npos ? -1 : std::stoi(driver.substr(backslash + 1));
        }
    }
    return -1;
}

TEST(HiveEntries, DriverListsAndParametersKeys) {
    auto emulator = test::EmulatorProcess::fromFile("demo.json");
    ASSERT_TRUE(emulator->isRunning()) << emulator->error();
    const RegistryHive hive(emulator->registryPath());
    RegistryKey usbList;
    ASSERT_EQ(hive.openKey("SYSTEM\\CurrentControlSet\\Services\\korvexu\\Enum",
                           RegistryAccess::Read, usbList),
              0);
    // Count is a little-endian number, so its first byte is enough for lists this short.
    EXPECT_EQ(usbList.value("Count")->data[0], 2);
    EXPECT_TRUE(text(usbList, "0").starts_with("USB\\VID_2B6F&PID_0001\\"));
    RegistryKey serialList;
    ASSERT_EQ(hive.openKey("SYSTEM\\CurrentControlSet\\Services\\korvexs\\Enum",
                           RegistryAccess::Read, serialList),
              0);
    EXPECT_EQ(serialList.value("Count")->data[0], 1);
    RegistryKey parameters;
    EXPECT_EQ(hive.openKey("SYSTEM\\CurrentControlSet\\Services\\Korvexs\\Korvexs1\\parameters",
                           RegistryAccess::Read, parameters),
              0);
    // The USB controller's parameters key is taken from the emulator's state, so the test doesn't
    // have to know how its path is built.
    const QJsonObject usb = emulator->controllerState(1);
    EXPECT_EQ(hive.openKey(usb.value("parameters_key").toString().toStdString(),
                           RegistryAccess::Read, parameters),
              0);
}

TEST(HiveEntries, HidPathsLeadToTheControllerIds) {
    auto emulator = test::EmulatorProcess::fromFile("demo.json");
    ASSERT_TRUE(emulator->isRunning()) << emulator->error();
    const RegistryHive hive(emulator->registryPath());
    const auto devices = platform::createSystemHid()->enumerate(0x2B6F, 0x0001);
    ASSERT_EQ(devices.size(), 2u);
    // Positions 1 and 2 are the two USB controllers of the scenario. The comparison below also
    // shows that HID enumeration keeps their order.
    for (int position : {1, 2}) {
        const QJsonObject controller = emulator->controllerState(position);
        const std::string path = controller.value("hid_path").toString().toStdString();
        EXPECT_EQ(controllerIdOfHidPath(hive, path), controller.value("id").toInt()) << path;
    }
    EXPECT_EQ(devices[0].path,
              emulator->controllerState(1).value("hid_path").toString().toStdString());
}

TEST(HiveEntries, UnplugAndPlugRewriteTheList) {
    test::EmulatorProcess emulator(R"({"controllers":[{"id":2},{"id":4}]})");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    const RegistryHive hive(emulator.registryPath());
    const std::string enumKey = "SYSTEM\\CurrentControlSet\\Services\\korvexu\\Enum";
    ASSERT_TRUE(emulator.unplug(0));
    RegistryKey list;
    ASSERT_EQ(hive.openKey(enumKey, RegistryAccess::Read, list), 0);
    EXPECT_EQ(list.value("Count")->data[0], 1);
    // The list is numbered without gaps: with one of two controllers gone only entry 0 is left,
    // even though the first one was unplugged.
    EXPECT_FALSE(list.value("1"));
    EXPECT_EQ(platform::createSystemHid()->enumerate(0x2B6F, 0x0001).size(), 1u);
    ASSERT_TRUE(emulator.plug(0));
    // The key was opened before the controller was plugged in again, yet it shows the new count,
    // so an open key reads the values as they are now.
    EXPECT_EQ(list.value("Count")->data[0], 2);
    // A controller that is already plugged in can't be plugged in again.
    EXPECT_FALSE(emulator.plug(0));
}

TEST(HiveEntries, StoredSettingsSurviveARestart) {
    test::EmulatorProcess emulator(R"({"controllers":[{"kind":"serial"}]})");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    const RegistryHive hive(emulator.registryPath());
    RegistryKey parameters;
    ASSERT_EQ(hive.openKey("SYSTEM\\CurrentControlSet\\Services\\Korvexs\\Korvexs1\\parameters",
                           RegistryAccess::FullAccess, parameters),
              0);
    // What the program writes there itself stays untouched by a restart.
    ASSERT_EQ(parameters.setValue("EEEnable", platform::RegistryValue::dword(1)), 0);
    ASSERT_EQ(
        parameters.setValue("DisplayName", platform::RegistryValue::string("\\\\.\\DISPLAY3")), 0);
    ASSERT_TRUE(emulator.restart()) << emulator.error();
    // The driver takes its display text from DisplayName when it starts, so the value written by
    // the test shows up in the state.
    EXPECT_EQ(emulator.controllerState(0).value("display_text").toString(), "\\\\.\\DISPLAY3");
    EXPECT_TRUE(parameters.value("EEEnable"));
}

TEST(HiveEntries, AReloadReadsTheParametersKeyAsItIsNow) {
    test::EmulatorProcess emulator(R"({"controllers":[{"kind":"serial","id":1}]})");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    const RegistryHive hive(emulator.registryPath());
    const std::string parametersPath =
        "SYSTEM\\CurrentControlSet\\Services\\Korvexs\\Korvexs1\\parameters";
    // The state before anything is stored serves as the reference for what a reload has to return
    // to once the key is gone.
    const QJsonObject powerOn = emulator.controllerState(0);
    RegistryKey parameters;
    ASSERT_EQ(hive.openKey(parametersPath, RegistryAccess::FullAccess, parameters), 0);
    ASSERT_EQ(parameters.setValue("EEEnable", platform::RegistryValue::dword(1)), 0);
    ASSERT_EQ(parameters.setValue("CalibrationData", platform::RegistryValue::binary(test::packetOf(
                                                         {{0x11, 333, 333}, {0xFF, 3666, 3666}}))),
              0);
    // The reload request carries no id and acts on the selected controller, so the selection has
    // to come first. If it is refused, the reload isn't sent and the result is false.
    const auto reload = [] {
        return test::driverRequest(ControllerKind::Serial, ioctl::kSelectController,
                                   test::u32Buffer(1)) &&
               test::driverRequest(ControllerKind::Serial, ioctl::kReloadSettings, {});
    };
    ASSERT_TRUE(reload());
    const QJsonObject stored = emulator.controllerState(0).value("stored").toObject();
    EXPECT_EQ(stored.value("ee_enable").toInteger(), 1);
    EXPECT_FALSE(stored.value("calibration").toString().isEmpty());

    // Deleted values are gone from the driver at once, as they are after a restart.
    ASSERT_EQ(hive.deleteKey(parametersPath), 0);
    ASSERT_TRUE(reload());
    const QJsonObject reloaded = emulator.controllerState(0);
    EXPECT_TRUE(reloaded.value("stored").toObject().value("ee_enable").isNull());
    // With the key deleted, both the stored values and those sent to the controller are back to
    // what they were at power-on. Nothing from the first reload lingers.
    EXPECT_EQ(reloaded.value("stored"), powerOn.value("stored"));
    EXPECT_EQ(reloaded.value("sent"), powerOn.value("sent"));
    // A restart reads the same registry from scratch, so equal results show that a reload leaves
    // out nothing that a restart would pick up.
    ASSERT_TRUE(emulator.restart()) << emulator.error();
    EXPECT_EQ(emulator.controllerState(0).value("stored"), reloaded.value("stored"));
}

}  // namespace
}  // namespace korvex::emu
