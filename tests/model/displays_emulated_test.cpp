/*
 * Checks how the device model ties controllers to displays and how a new assignment reaches the
 * emulated driver. The displays are set before the model is built, and the model then matches each
 * display's name with the text the driver reports for a controller. An assignment goes to the
 * driver at once but is stored by a separate commit, while removing one is stored immediately.
 * Controllers and displays are given by their index in the model's lists, not by the driver's ids.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "emulatedmodel.h"
#include "link/ioctlcodes.h"
#include "model/controllerrecord.h"
#include "model/displayrecord.h"
#include "model/driverarea.h"

namespace korvex::test {
namespace {

// Three USB controllers: one on each display and one the driver has not tied to a
// display yet.
const char *const kScenario = R"({"controllers": [
  {"kind": "usb", "id": 1, "display_text": "\\\\.\\DISPLAY1"},
  {"kind": "usb", "id": 2, "display_text": "\\\\.\\DISPLAY2"},
  {"kind": "usb", "id": 3, "display_text": "Unassigned"}
]})";

// The tests share one scenario and differ in the number of displays, which each sets before
// build().
class DisplaysTest : public EmulatedModelTest {
protected:
    DisplaysTest() : EmulatedModelTest(kScenario) {}
};

TEST_F(DisplaysTest, RefreshTiesControllersByTheirDisplayText) {
    useDisplays(2);
    displays_.screens[1].rectangle = {1920, 0, 1920 + 1080, 1920};  // portrait
    model::QWDriverInterface &deviceModel = build();
    ASSERT_EQ(deviceModel.displayCount(), 2);

    const model::DisplayRecord *first = deviceModel.displayRecord(0);
    const model::DisplayRecord *second = deviceModel.displayRecord(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // An index past the end gives a null pointer, so callers have to check before use.
    EXPECT_EQ(deviceModel.displayRecord(2), nullptr);
    EXPECT_EQ(first->deviceName, "DISPLAY1");
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(second->number, 2);
    EXPECT_TRUE(first->primary);
    EXPECT_FALSE(second->primary);
    EXPECT_EQ(first->naturalOrientation, 0);
    // The second display is 1080 wide and 1920 high; being taller than wide gives it the 90.
    EXPECT_EQ(second->naturalOrientation, 90);
    EXPECT_EQ(first->controllers, std::vector<int32_t>{0});
    EXPECT_EQ(second->controllers, std::vector<int32_t>{1});
    EXPECT_TRUE(deviceModel.controllerRecord(0)->assigned);
    // The text "Unassigned" names no display, so the third controller stays without one.
    EXPECT_FALSE(deviceModel.controllerRecord(2)->assigned);
    // The virtual desktop is 3000 x 1920: the first display has the left 64 %.
    EXPECT_EQ(first->driverArea, (model::DriverArea{2621, 0, 30720, 2304, 0, 17280}));
}

TEST_F(DisplaysTest, NamePrefixClaimsTheLongerNameToo) {
    useDisplays(1);
    // DISPLAY1 is also the start of DISPLAY10, and the match is by prefix.
    displays_.screens[0].deviceName = "DISPLAY1";
    model::QWDriverInterface &deviceModel = build();
    ASSERT_EQ(deviceModel.displayCount(), 1);
    // Nothing names DISPLAY10 here; rename the second controller's display through
    // the driver and see both ties.
    deviceModel.selectController(1, false, true);
    // The name goes to the current controller, so index 1 has to be selected first. The rest of
    // the 50 bytes is zero, which ends the text.
    uint8_t name[50] = "\\\\.\\DISPLAY10";
    uint32_t size = sizeof name;
    ASSERT_EQ(deviceModel.driverRequest(link::IOCTL_SET_DISPLAY_NAME, name, size), 0);
    // The model's ties are renewed by a refresh; the request alone changes just the driver's side.
    deviceModel.refreshLists();
    EXPECT_EQ(deviceModel.displayRecord(0)->controllers, (std::vector<int32_t>{0, 1}));
}

TEST_F(DisplaysTest, AssignmentSendsAreaAndNameAndIsStoredOnCommit) {
    useDisplays(2);
    model::QWDriverInterface &deviceModel = build();
    // Building the model already sends requests, and the counts below are meant for the
    // assignment.
    emulator_.clearLog();

    deviceModel.assignControllerToDisplay(2, 1);
    // Pending means that the driver has the new area and name but has not stored them yet, as the
    // stored name further down shows.
    EXPECT_TRUE(deviceModel.displayAssignmentPending());
    EXPECT_EQ(deviceModel.currentController(), 2);
    const std::vector<QJsonObject> areas = emulator_.requestsNamed("IOCTL_SET_DISPLAY_AREA");
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].value("controller").toInt(), 2);
    // 2048, 32768, 63488, 4096, 0, 17280 as little-endian words.
    EXPECT_EQ(areas[0].value("in").toString().toStdString(),
              "000800000080000000f80000001000000000000080430000");
    // The refresh shows what the driver now reports for the controller.
    EXPECT_EQ(deviceModel.displayRecord(1)->controllers, (std::vector<int32_t>{1, 2}));
    QJsonObject controller = emulator_.controllerState(2);
    EXPECT_EQ(controller.value("stored").toObject().value("display_name").toString().toStdString(),
              "Unassigned");

    deviceModel.commitDisplayAssignment();
    // The state is a snapshot, so it has to be fetched again to show the commit.
    controller = emulator_.controllerState(2);
    EXPECT_EQ(controller.value("stored").toObject().value("display_name").toString().toStdString(),
              "DISPLAY2");
    // One save and one apply, both in the log since it was cleared before the assignment.
    EXPECT_EQ(emulator_.requestsNamed("IOCTL_SAVE_DISPLAY").size(), 1u);
    EXPECT_EQ(emulator_.requestsNamed("IOCTL_APPLY_DISPLAY").size(), 1u);
}

TEST_F(DisplaysTest, UnassigningIsStoredAtOnce) {
    useDisplays(2);
    model::QWDriverInterface &deviceModel = build();
    emulator_.clearLog();
    // An index of -1 takes the controller off its display. Nothing is left pending, so no commit
    // is needed.
    deviceModel.assignControllerToDisplay(0, -1);
    EXPECT_FALSE(deviceModel.displayAssignmentPending());
    const std::vector<QJsonObject> names = emulator_.requestsNamed("IOCTL_SET_DISPLAY_NAME");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].value("in").toString().size(), 400);  // a 200-byte buffer
    EXPECT_EQ(emulator_.requestsNamed("IOCTL_SAVE_DISPLAY").size(), 1u);
    EXPECT_EQ(emulator_.controllerState(0)
                  .value("stored")
                  .toObject()
                  .value("display_name")
                  .toString()
                  .toStdString(),
              "Unassigned");
}

TEST_F(DisplaysTest, UnassignedControllersGoToTheOnlyDisplay) {
    useDisplays(1);
    model::QWDriverInterface &deviceModel = build();
    EXPECT_FALSE(deviceModel.controllerRecord(1)->assigned);
    // With one display there is no choice to make, so the controllers with indexes 1 and 2 both
    // join index 0 on it and the result is true.
    EXPECT_TRUE(deviceModel.assignUnassignedControllers());
    EXPECT_EQ(deviceModel.displayRecord(0)->controllers, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(DisplaysTest, WithSeveralDisplaysTheUserMustChoose) {
    useDisplays(2);
    model::QWDriverInterface &deviceModel = build();
    emulator_.clearLog();
    // With two displays the model must not guess: it returns false and sends no name to the
    // driver.
    EXPECT_FALSE(deviceModel.assignUnassignedControllers());
    EXPECT_TRUE(emulator_.requestsNamed("IOCTL_SET_DISPLAY_NAME").empty());
}

TEST_F(DisplaysTest, TheMostActiveControllerOfADisplayWins) {
    useDisplays(1);
    model::QWDriverInterface &deviceModel = build();
    // Puts all three controllers on the one display, so that they compete in the comparison below.
    deviceModel.assignUnassignedControllers();
    // Starts at 99 so that the 0 below proves the call wrote it.
    uint32_t activity = 99;
    // Without any touch all controllers are equal, and the first in the display's list is
    // returned.
    EXPECT_EQ(deviceModel.bestControllerOfDisplay(0, activity), 0);
    EXPECT_EQ(activity, 0u);
    // No display has seen activity yet, so there is none to preselect.
    EXPECT_EQ(deviceModel.displayToPreselect(), -1);

    ASSERT_TRUE(emulator_.touch(1, 2000, 2000));
    // The touch went to index 1, which now beats index 0 although it comes later in the list.
    EXPECT_EQ(deviceModel.bestControllerOfDisplay(0, activity), 1);
    EXPECT_GT(activity, 0u);
    // Asking for the best controller moves the current one to the last it looked at, not to the
    // winner. Code that wants the winner has to select it afterwards.
    EXPECT_EQ(deviceModel.currentController(), 2);  // the display's last controller
    EXPECT_EQ(deviceModel.displayToPreselect(), 0);
}

}  // namespace
}  // namespace korvex::test
