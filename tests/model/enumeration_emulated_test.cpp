#include <gtest/gtest.h>

#include <QJsonObject>

#include "emulatedmodel.h"
#include "link/usbids.h"
#include "model/controllerrecord.h"

namespace korvex::test {
namespace {

// Two serial controllers and two USB controllers, one of them a Vantro without the
// byte protocol.
const char *const kScenario = R"({"controllers": [
  {"kind": "serial", "id": 1, "display_text": "\\\\.\\DISPLAY1",
   "firmware": {"identification": 4, "version": 85, "custom": 3}},
  {"kind": "serial", "id": 2, "display_text": "\\\\.\\DISPLAY2",
   "firmware": {"identification": 1, "version": 254}},
  {"kind": "usb", "id": 3, "unit": 26, "display_text": "\\\\.\\DISPLAY2",
   "parent_id_prefix": "7&1c0ffee1&0",
   "firmware": {"identification": 135, "version": 21}},
  {"kind": "usb", "id": 5, "unit": 2, "product_string": "KORVEX Vantro", "hid_version": 21,
   "parent_id_prefix": "7&1beef002&0"}
]})";

class EnumerationTest : public EmulatedModelTest {
protected:
    EnumerationTest() : EmulatedModelTest(kScenario) {}
};

TEST_F(EnumerationTest, ListsSerialControllersFirst) {
    ASSERT_TRUE(emulator_.isRunning()) << emulator_.error();
    model::QWDriverInterface &deviceModel = build();
    ASSERT_TRUE(deviceModel.isDriverPresent());
    ASSERT_EQ(4, deviceModel.controllerCount());
    // The driver index starts again at 1 for each kind. A USB key ends in the unit number in
    // hexadecimal, so unit 26 gives Korvexu1A, while a serial key here ends in 1 or 2. The last
    // controller has no display text in the scenario and is expected on DISPLAY1.
    const struct {
        uint32_t kind;
        uint32_t driverIndex;
        uint32_t id;
        const char *key;
        const char *display;
    } expected[] = {
        {0, 1, 1, "SYSTEM\\CurrentControlSet\\Services\\Korvexs\\Korvexs1\\parameters",
         "\\\\.\\DISPLAY1"},
        {0, 2, 2, "SYSTEM\\CurrentControlSet\\Services\\Korvexs\\Korvexs2\\parameters",
         "\\\\.\\DISPLAY2"},
        {1, 1, 3, "SYSTEM\\CurrentControlSet\\Services\\Korvexu\\Korvexu1A\\parameters",
         "\\\\.\\DISPLAY2"},
        {1, 2, 5, "SYSTEM\\CurrentControlSet\\Services\\Korvexu\\Korvexu2\\parameters",
         "\\\\.\\DISPLAY1"},
    };
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const model::ControllerRecord *record = deviceModel.controllerRecord(index);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(expected[index].kind, record->kind);
        EXPECT_EQ(expected[index].driverIndex, record->driverIndex);
        EXPECT_EQ(expected[index].id, record->controllerId);
        EXPECT_EQ(expected[index].key, record->parametersKey);
        EXPECT_EQ(expected[index].display, record->displayText);
        EXPECT_FALSE(record->assigned);
    }
    // One past the last index gives null instead of a record.
    EXPECT_EQ(nullptr, deviceModel.controllerRecord(4));
}

TEST_F(EnumerationTest, FindsTheHidInterfaceOfEachUsbController) {
    ASSERT_TRUE(emulator_.isRunning()) << emulator_.error();
    model::QWDriverInterface &deviceModel = build();
    ASSERT_EQ(0, deviceModel.selectController(2, false, true));
    EXPECT_NE(std::string::npos, deviceModel.controllerHidPath().find("7&1c0ffee1&0"));
    ASSERT_EQ(0, deviceModel.selectController(3, false, true));
    EXPECT_NE(std::string::npos, deviceModel.controllerHidPath().find("7&1beef002&0"));
}

TEST_F(EnumerationTest, IdentifiesControllersOverEveryPath) {
    ASSERT_TRUE(emulator_.isRunning()) << emulator_.error();
    model::QWDriverInterface &deviceModel = build();
    // The version number is shown with its last digit as the decimal: 85 reads 8.5 and 21 reads
    // 2.1, but 254 reads ER. The custom part appears just for the controller that has one. The
    // Vantro has no firmware entry, and its 2.1 matches the HID version 21.
    const char *const texts[] = {"KORVEX 10s, Version 8.5, Custom 3", "KORVEX 12, ER",
                                 "KORVEX 12 Capacitive, Version 2.1", "Vantro 10, Version 2.1"};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        deviceModel.selectController(index, true, true);
        std::string text;
        uint32_t length = 0;
        deviceModel.controllerDescription(text, length);
        EXPECT_EQ(texts[index], text);
    }
}

TEST_F(EnumerationTest, CapacitiveCommandReachesOnlyTheCapacitiveController) {
    ASSERT_TRUE(emulator_.isRunning()) << emulator_.error();
    model::QWDriverInterface &deviceModel = build();
    // The current controller is a serial one, while the one described as capacitive has index 2.
    // Sending the command must leave the selection at 1.
    deviceModel.selectController(1, false, true);
    EXPECT_EQ(1, deviceModel.sendCapacitiveCommand());
    EXPECT_EQ(1, deviceModel.currentController());
}

// Requests of the two drivers as refreshLists sends them, oldest first.
std::vector<std::string> driverRequests(const std::vector<QJsonObject> &log) {
    // Keeps the log's order and drops the entries of other channels. The prefix tells the two
    // drivers apart, as both use the same request names; "tunnel" is the serial one.
    std::vector<std::string> requests;
    for (const QJsonObject &entry : log) {
        const QString channel = entry.value("channel").toString();
        if (channel == "usb" || channel == "tunnel") {
            requests.push_back((channel + " " + entry.value("request").toString()).toStdString());
        }
    }
    return requests;
}

TEST_F(EnumerationTest, RefreshSendsTheEnumerationInOrder) {
    ASSERT_TRUE(emulator_.isRunning()) << emulator_.error();
    model::QWDriverInterface &deviceModel = build();
    // Building the model has already sent requests of its own, which would otherwise stand before
    // those of the refresh.
    ASSERT_TRUE(emulator_.clearLog());
    deviceModel.refreshLists();
    const std::string count = "IOCTL_GET_CONTROLLER_COUNT";
    const std::string list = "IOCTL_GET_CONTROLLER_LIST";
    const std::string select = "IOCTL_SELECT_CONTROLLER";
    const std::string display = "IOCTL_GET_CONTROLLER_DISPLAY";
    const auto serial = [](const std::string &request) { return "tunnel " + request; };
    const auto usb = [](const std::string &request) { return "usb " + request; };
    std::vector<std::string> expected = {serial(count), serial(list)};
    // The count and the list are asked for again for each controller, not just once per driver.
    // The USB rounds below have one request more, the unit number, between the selection and the
    // display.
    for (int position = 1; position <= 2; ++position) {
        expected.insert(expected.end(),
                        {serial(count), serial(list), serial(select), serial(display)});
    }
    expected.push_back(usb(count));
    for (int position = 1; position <= 2; ++position) {
        expected.insert(expected.end(), {usb(count), usb(list), usb(select),
                                         usb("IOCTL_GET_UNIT_NUMBER"), usb(display)});
    }
    // After both lists are complete, each driver gets one more count, list and select, serial
    // first. That makes 27 requests in all: 2 and 8 for serial, 1 and 10 for USB, and these 6.
    expected.insert(expected.end(), {serial(count), serial(list), serial(select), usb(count),
                                     usb(list), usb(select)});
    EXPECT_EQ(expected, driverRequests(emulator_.log()));
}

}  // namespace
}  // namespace korvex::test
