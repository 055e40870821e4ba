#include <gtest/gtest.h>

#include <QJsonObject>
#include <set>

#include "emulatedmodel.h"
#include "model/controllerrecord.h"
#include "model/qwregistry.h"
#include "model/touchsettingsword.h"

namespace korvex::test {
namespace {

using model::kLeaveUnchanged;

// One controller of each kind: every behaviour here holds for both.
const char *const kScenario = R"({"controllers": [
  {"kind": "serial", "id": 1},
  {"kind": "usb", "id": 4, "unit": 2}
]})";

class DriverSettingsEmulatedTest : public EmulatedModelTest {
protected:
    DriverSettingsEmulatedTest() : EmulatedModelTest(kScenario) {}

    QJsonObject sent(int position) const {
        return emulator_.controllerState(position).value("sent").toObject();
    }
    QJsonObject stored(int position) const {
        return emulator_.controllerState(position).value("stored").toObject();
    }
    static uint32_t touchWord(const QJsonObject &settings) {
        // toInteger reads 64 bits, so a word with its top bit set survives. toInt would return its
        // default of 0 for a value beyond the int range.
        return static_cast<uint32_t>(settings.value("touch_settings").toInteger());
    }

    // Changes touch, right-click and edge settings of the controller and applies them.
    void applyChanges(model::QWDriverInterface &deviceModel, int index) {
        deviceModel.selectController(index, true, true);
        deviceModel.setTouchSettings(model::kTouchModeDown, model::kTouchSoundSystemEvent);
        deviceModel.setRightClickSettings(20, 700, true);
        deviceModel.setEdgeAcceleration(10, 20, 30, 40, kLeaveUnchanged);
        deviceModel.applySettings();
    }
};

TEST_F(DriverSettingsEmulatedTest, ApplySendsAndCommitStores) {
    model::QWDriverInterface &deviceModel = build();
    ASSERT_EQ(2, deviceModel.controllerCount());
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        // Read before the change because the new touch word is built from the old one:
        // encodeTouchSettings takes it as its base for the expected value.
        const uint32_t storedBefore = touchWord(stored(index));
        applyChanges(deviceModel, index);

        const uint32_t expectedWord = model::encodeTouchSettings(
            storedBefore, model::kTouchModeDown, model::kTouchSoundSystemEvent);
        EXPECT_EQ(expectedWord, touchWord(sent(index)));
        EXPECT_EQ(700, sent(index).value("right_click_delay").toInt());
        EXPECT_EQ(20, sent(index).value("right_click_area").toInt());
        // The driver gets the edges in the reverse order of the setter's arguments: 28 1e 14 0a is
        // 40, 30, 20, 10, that is bottom, right, top, left.
        EXPECT_EQ("281e140a55", sent(index).value("edge_acceleration").toString());
        EXPECT_EQ(storedBefore, touchWord(stored(index))) << "applied, not yet stored";
        EXPECT_EQ(0, stored(index).value("right_click_delay").toInt());

        deviceModel.commitSettings();
        EXPECT_EQ(expectedWord, touchWord(stored(index)));
        EXPECT_EQ(700, stored(index).value("right_click_delay").toInt());
        EXPECT_EQ(20, stored(index).value("right_click_area").toInt());

        // What the driver stored is what the next load shows.
        deviceModel.selectController(index, true, true);
        uint32_t mode = 0, sound = 0;
        deviceModel.getTouchSettings(mode, sound);
        EXPECT_EQ(model::kTouchModeDown, mode);
        EXPECT_EQ(model::kTouchSoundSystemEvent, sound);
        uint8_t left = 0, top = 0, right = 0, bottom = 0;
        deviceModel.getEdgeAcceleration(left, top, right, bottom);
        // The bytes are widened to int so that a failure prints them as plain numbers.
        EXPECT_EQ((std::vector<int>{10, 20, 30, 40}), (std::vector<int>{left, top, right, bottom}));
    }
}

TEST_F(DriverSettingsEmulatedTest, RevertReloadsEveryController) {
    model::QWDriverInterface &deviceModel = build();
    for (int index = 0; index < 2; ++index) {
        applyChanges(deviceModel, index);
        // Sent and stored must differ at this point, or the equality checked after the revert
        // would hold even if nothing had been reloaded.
        ASSERT_NE(touchWord(sent(index)), touchWord(stored(index)));
    }
    ASSERT_TRUE(emulator_.clearLog());

    deviceModel.revertSettings();

    // A set is enough, since the order of the reloads and any repeats do not matter, just that
    // both controllers were reached and not the selected one alone.
    std::set<int> reloaded;
    for (const QJsonObject &entry : emulator_.log()) {
        if (entry.value("request").toString() == "IOCTL_RELOAD_SETTINGS") {
            reloaded.insert(entry.value("controller").toInt());
        }
    }
    EXPECT_EQ((std::set<int>{0, 1}), reloaded);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(touchWord(stored(index)), touchWord(sent(index)));
        EXPECT_EQ(stored(index).value("right_click_delay"), sent(index).value("right_click_delay"));
    }
    // Controller 1 was selected last by applyChanges. Reverting has to reach the other controller
    // too, yet must end with the same selection.
    EXPECT_EQ(1, deviceModel.currentController());
}

TEST_F(DriverSettingsEmulatedTest, EepromUseReachesEveryParametersKey) {
    model::QWDriverInterface &deviceModel = build();
    deviceModel.setEEPROMEnableAll(1);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        uint32_t value = 0;
        EXPECT_EQ(0, model::QWRegistry(*hive_).ReadDWORDValue(
                         platform::registry_type::kDWord,
                         deviceModel.controllerRecord(index)->parametersKey, "EEEnable", value));
        EXPECT_EQ(1u, value);
        // The driver reread the controller's parameters after the write.
        EXPECT_EQ(1, stored(index).value("ee_enable").toInt());
    }
}

}  // namespace
}  // namespace korvex::test
