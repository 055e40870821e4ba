#include <map>
#include <string>
#include <vector>

#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "link/littleendian.h"
#include "model/qwregistry.h"
#include "model/touchsettingsword.h"
#include "modelfixture.h"

namespace korvex::test {
namespace {

using model::kLeaveUnchanged;

// Acts as the filter for the event list too: a request whose code has no entry here is still
// forwarded, but leaves no event, so an exact comparison of events doesn't see it.
const std::map<uint32_t, std::string> kRequestNames = {
    {link::IOCTL_SELECT_CONTROLLER, "SELECT"},
    {link::IOCTL_GET_TOUCH_SETTINGS, "GET_TOUCH"},
    {link::IOCTL_SET_TOUCH_SETTINGS, "SET_TOUCH"},
    {link::IOCTL_SAVE_TOUCH_SETTINGS, "SAVE_TOUCH"},
    {link::IOCTL_GET_RIGHT_CLICK, "GET_RIGHT_CLICK"},
    {link::IOCTL_SET_RIGHT_CLICK, "SET_RIGHT_CLICK"},
    {link::IOCTL_SAVE_RIGHT_CLICK, "SAVE_RIGHT_CLICK"},
    {link::IOCTL_SET_EDGE_ACCELERATION, "SET_EDGE"},
    {link::IOCTL_RELOAD_SETTINGS, "RELOAD"},
    {link::IOCTL_SAVE_DISPLAY, "SAVE_DISPLAY"},
    {link::IOCTL_APPLY_DISPLAY, "APPLY_DISPLAY"},
};

// A USB driver that keeps a touch settings word and a right-click pair as a real one
// does, and writes every settings request into one event list with the hooks.
class SettingsDriverDevice : public platform::DriverDevice {
public:
    explicit SettingsDriverDevice(FakeTouchDriver &driver) : inner_(driver) {}

    Result request(uint32_t code, uint8_t *buffer, uint32_t &size) override {
        // The name is recorded before the request is carried out, so a request that fails still
        // shows up. The test that expects just GET_TOUCH after a refused read depends on this.
        const auto name = kRequestNames.find(code);
        if (name != kRequestNames.end()) {
            events.push_back(name->second);
        }
        if (code == link::IOCTL_GET_TOUCH_SETTINGS && !answersTouchSettings) {
            return Result::Failed;
        }
        // The inner driver answers first and its failure is passed on untouched. After a success,
        // this class writes its own values over the buffer for the two get requests, and the size
        // checks keep it from touching a buffer too short for the word or the pair.
        const Result result = inner_.request(code, buffer, size);
        if (result != Result::Done) {
            return result;
        }
        if (code == link::IOCTL_GET_TOUCH_SETTINGS && size >= 4) {
            link::storeU32(buffer, touchWord);
        } else if (code == link::IOCTL_SET_TOUCH_SETTINGS && size >= 4) {
            // The sent word becomes the one the next GET_TOUCH returns, so a sequence of read,
            // change and write, such as mute followed by restore, works on its own earlier result.
            touchWord = link::loadU32(buffer);
            sentTouchWords.push_back(touchWord);
        } else if (code == link::IOCTL_GET_RIGHT_CLICK && size >= 8) {
            link::storeU32(buffer, rightClickDelay);
            link::storeU32(buffer + 4, rightClickArea);
        } else if (code == link::IOCTL_SET_RIGHT_CLICK && size >= 8) {
            // On the wire the delay comes first and the area second, the reverse of the argument
            // order of setRightClickSettings(area, delay, enabled).
            sentRightClicks.push_back({link::loadU32(buffer), link::loadU32(buffer + 4)});
        } else if (code == link::IOCTL_SET_EDGE_ACCELERATION) {
            // Keeps all bytes the model sent instead of a fixed five, so a wrong length fails the
            // comparison as well.
            sentEdges.emplace_back(buffer, buffer + size);
        }
        return Result::Done;
    }

    std::vector<std::string> events;
    bool answersTouchSettings = true;
    // The touch word lives in the device and not in the model, so it survives a second
    // buildWithControllers() in the same test.
    uint32_t touchWord = 0x81080802;
    uint32_t rightClickDelay = 0;
    uint32_t rightClickArea = 0;
    std::vector<uint32_t> sentTouchWords;
    std::vector<std::pair<uint32_t, uint32_t>> sentRightClicks;  // delay, area
    std::vector<std::vector<uint8_t>> sentEdges;

private:
    FakeDriverDevice inner_;
};

// Values for controller 0 are seeded under this key and those for controller 1 under kSecondKey.
// Leaving one of them out of the hive gives a controller without stored parameters.
constexpr const char *kFirstKey =
    "SYSTEM\\CurrentControlSet\\Services\\Korvexu\\Korvexu0\\parameters";
constexpr const char *kSecondKey =
    "SYSTEM\\CurrentControlSet\\Services\\Korvexu\\Korvexu1\\parameters";

// One primary monitor at the origin gives assignControllerToDisplay(0, 0) a display to refer to.
// The double-click values of the desktop are inherited.
class OneDisplay : public NoDisplays {
public:
    std::vector<platform::DisplayInfo> displays() override {
        return {{"DISPLAY1", {0, 0, 1920, 1080}, true, 0}};
    }
    platform::DisplayRect virtualDesktop() override { return {0, 0, 1920, 1080}; }
};

class DriverSettingsTest : public ModelFixture {
protected:
    // Two USB controllers; the first one is current unless a test says otherwise.
    model::QWDriverInterface &buildWithControllers() {
        // The controllers have to be in the fake driver before the model is built and controller 0
        // is selected. The select passes false as its second argument, so no settings are loaded;
        // tests that need loaded values select again with true or call loadControllerSettings().
        usbDriver_.controllers = {{3, 0, ""}, {5, 1, ""}};
        model_ = std::make_unique<model::QWDriverInterface>(
            model::PlatformServices{hive_, device_, hid_, oneDisplay_, sleeper_});
        model_->selectController(0, false, false);
        // Drops the requests made by construction and selection, so that a test sees just what its
        // own calls cause. The sent words, pairs and edges are not cleared here.
        device_.events.clear();
        return *model_;
    }

    // Records the hooks into the driver's event list.
    void registerHooks() {
        model_->setBeginCommunicationHook([this] { device_.events.push_back("begin"); });
        model_->setEndCommunicationHook([this] { device_.events.push_back("end"); });
    }

    uint32_t registryValue(const char *key, const char *name) {
        uint32_t value = 0;
        model::QWRegistry(hive_).ReadDWORDValue(platform::registry_type::kDWord, key, name, value);
        return value;
    }

    SettingsDriverDevice device_{usbDriver_};
    OneDisplay oneDisplay_;
};

using Events = std::vector<std::string>;

// Runs each setter on a model of its own, so a mark left by one case can't make the next one pass.
// Even a touch change that leaves the mode as it is counts as pending, and so does a bare
// markConfigurationChanged().
TEST_F(DriverSettingsTest, EverySetterMarksAPendingChangeThatApplyClears) {
    struct Case {
        const char *name;
        void (*change)(model::QWDriverInterface &);
    };
    const Case cases[] = {
        {"touch", [](model::QWDriverInterface &m) { m.setTouchSettings(kLeaveUnchanged, 0); }},
        {"right-click", [](model::QWDriverInterface &m) { m.setRightClickSettings(10, 20, true); }},
        {"double-click", [](model::QWDriverInterface &m) { m.setDoubleClickSettings(7, 300); }},
        {"edge", [](model::QWDriverInterface &m) { m.setEdgeAcceleration(1, 2, 3, 4, 5); }},
        {"configuration", [](model::QWDriverInterface &m) { m.markConfigurationChanged(); }},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.name);
        model::QWDriverInterface &deviceModel = buildWithControllers();
        EXPECT_FALSE(deviceModel.hasPendingChanges());
        entry.change(deviceModel);
        EXPECT_TRUE(deviceModel.hasPendingChanges());
        deviceModel.applySettings();
        EXPECT_FALSE(deviceModel.hasPendingChanges());
    }
}

// The edge values are set first but sent last, which shows that the order of sending is fixed by
// applySettings() and not by the order of the setters. GET_TOUCH precedes SET_TOUCH because the
// new word is built on the driver's present one. Right-click was not changed and so causes no
// request.
TEST_F(DriverSettingsTest, ApplySendsOnlyTheModifiedGroupsInOrder) {
    model::QWDriverInterface &deviceModel = buildWithControllers();
    deviceModel.setEdgeAcceleration(1, 2, 3, 4, 5);
    deviceModel.setTouchSettings(model::kTouchModeDown, kLeaveUnchanged);
    deviceModel.applySettings();
    EXPECT_EQ(device_.events, (Events{"GET_TOUCH", "SET_TOUCH", "SET_EDGE"}));
    ASSERT_EQ(1u, device_.sentTouchWords.size());
    EXPECT_EQ(model::encodeTouchSettings(0x81080802, model::kTouchModeDown, model::kTouchSoundOff),
              device_.sentTouchWords[0]);
    ASSERT_EQ(1u, device_.sentEdges.size());
    // The first four values travel in reverse and the fifth stays last: arguments 1, 2, 3, 4, 5
    // become bytes 4, 3, 2, 1, 5.
    EXPECT_EQ((std::vector<uint8_t>{4, 3, 2, 1, 5}), device_.sentEdges[0]);

    device_.events.clear();
    deviceModel.applySettings();
    EXPECT_TRUE(device_.events.empty()) << "nothing pending, nothing sent";
}

// The first commit sends the pending groups and then saves them, all between the two hooks. The
// second has nothing pending, so the SET requests are gone, but both SAVE requests come again: the
// model remembers which groups it has applied, separately from what is still pending.
TEST_F(DriverSettingsTest, CommitStoresWhatThisRunAppliedEvenOnALaterCommit) {
    model::QWDriverInterface &deviceModel = buildWithControllers();
    registerHooks();
    deviceModel.setTouchSettings(model::kTouchModeUp, model::kTouchSoundOff);
    deviceModel.setRightClickSettings(30, 600, true);
    deviceModel.commitSettings();
    EXPECT_EQ(device_.events, (Events{"begin", "GET_TOUCH", "SET_TOUCH", "SET_RIGHT_CLICK",
                                      "SAVE_TOUCH", "SAVE_RIGHT_CLICK", "end"}));
    EXPECT_EQ(1u, sleeper_.count(500)) << "the begin hook's pause";
    ASSERT_EQ(1u, device_.sentRightClicks.size());
    EXPECT_EQ((std::pair<uint32_t, uint32_t>{600, 30}), device_.sentRightClicks[0]);

    device_.events.clear();
    deviceModel.commitSettings();
    EXPECT_EQ(device_.events, (Events{"begin", "SAVE_TOUCH", "SAVE_RIGHT_CLICK", "end"}));
}

// A pending assignment is saved and then applied before anything else in the commit, and its mark
// is cleared. The second commit therefore contains only the hooks' events.
TEST_F(DriverSettingsTest, CommitStoresAPendingDisplayAssignmentOnce) {
    model::QWDriverInterface &deviceModel = buildWithControllers();
    registerHooks();
    deviceModel.assignControllerToDisplay(0, 0);
    ASSERT_TRUE(deviceModel.displayAssignmentPending());
    device_.events.clear();
    deviceModel.commitSettings();
    const Events expectedStart{"begin", "SAVE_DISPLAY", "APPLY_DISPLAY"};
    // Requires at least four events, three for the start and one for the end, before the iterator
    // begin() + 3 is formed; with fewer, that range would run past the list.
    ASSERT_GE(device_.events.size(), expectedStart.size() + 1);
    EXPECT_EQ(expectedStart, Events(device_.events.begin(), device_.events.begin() + 3));
    EXPECT_EQ("end", device_.events.back());
    EXPECT_FALSE(deviceModel.displayAssignmentPending());

    device_.events.clear();
    deviceModel.commitSettings();
    EXPECT_EQ(device_.events, (Events{"begin", "end"}));
}

// An edge change is sent by the commit but brings no SAVE_TOUCH or SAVE_RIGHT_CLICK, since neither
// of those groups was applied. No hooks are registered here, hence no "begin" or "end".
TEST_F(DriverSettingsTest, CommitWithoutAppliedChangesStoresNothing) {
    model::QWDriverInterface &deviceModel = buildWithControllers();
    deviceModel.setEdgeAcceleration(9, kLeaveUnchanged, kLeaveUnchanged, kLeaveUnchanged,
                                    kLeaveUnchanged);
    deviceModel.commitSettings();
    EXPECT_EQ(device_.events, (Events{"SET_EDGE"}));
}

// Switching right-click off overrides the given numbers: area 30 and delay 600 go out as the pair
// 0, 0.
TEST_F(DriverSettingsTest, DisabledRightClickIsSentWithDelayZero) {
    model::QWDriverInterface &deviceModel = buildWithControllers();
    deviceModel.setRightClickSettings(30, 600, false);
    deviceModel.applySettings();
    ASSERT_EQ(1u, device_.sentRightClicks.size());
    EXPECT_EQ((std::pair<uint32_t, uint32_t>{0, 0}), device_.sentRightClicks[0]);
}

// Area, delay and the enabled flag move together: if either number is 0 or the flag is false, all
// three read back as off. For example, 500 with delay 0 gives 0, 0, false although true was
// passed. A value left unchanged keeps the earlier number, so area 200 stays while the delay goes
// from 100 to 300.
TEST_F(DriverSettingsTest, RightClickStoreKeepsItsValuesConsistent) {
    struct Case {
        uint32_t area, delay;
        bool enabled;
        uint32_t expectedArea, expectedDelay;
        bool expectedEnabled;
    };
    // Each case starts from area 200, delay 100, enabled.
    const Case cases[] = {
        {500, 0, true, 0, 0, false},
        {0, 300, true, 0, 0, false},
        {500, 300, false, 0, 0, false},
        {500, 300, true, 500, 300, true},
        {kLeaveUnchanged, 300, true, 200, 300, true},
        {kLeaveUnchanged, kLeaveUnchanged, true, 200, 100, true},
    };
    model::QWDriverInterface &deviceModel = buildWithControllers();
    for (const Case &entry : cases) {
        SCOPED_TRACE(testing::Message()
                     << entry.area << "/" << entry.delay << "/" << entry.enabled);
        // Restores the common start on the shared model. Without it, the cases that leave the area
        // unchanged would inherit 500 from the case before instead of 200.
        deviceModel.setRightClickSettings(200, 100, true);
        deviceModel.setRightClickSettings(entry.area, entry.delay, entry.enabled);
        uint32_t area = 1, delay = 1;
        bool enabled = true;
        deviceModel.getRightClickSettings(area, delay, enabled);
        EXPECT_EQ(entry.expectedArea, area);
        EXPECT_EQ(entry.expectedDelay, delay);
        EXPECT_EQ(entry.expectedEnabled, enabled);
    }
}

TEST_F(DriverSettingsTest, EdgeAccelerationTakesTheStoredByteForValuesAbove255) {
    seedHive(std::string("[HKEY_LOCAL_MACHINE\\") + kFirstKey +
             "]\n\"EdgeAccel\"=hex:01,02,03,04,05\n");
    model::QWDriverInterface &deviceModel = buildWithControllers();
    // Here 300 doesn't fit a byte, so the stored one is used. It is the first argument and travels
    // in fourth place, where the stored value holds 04; 10, 20 and 30 become 0x0A, 0x14 and 0x1E
    // in reverse order, and the unchanged fifth keeps 05.
    deviceModel.sendEdgeAcceleration(300, 10, 20, 30, kLeaveUnchanged);
    ASSERT_EQ(1u, device_.sentEdges.size());
    EXPECT_EQ((std::vector<uint8_t>{0x1E, 0x14, 0x0A, 0x04, 0x05}), device_.sentEdges[0]);
}

TEST_F(DriverSettingsTest, EdgeAccelerationWithoutStoredValueFallsBackToTheDefaults) {
    // A value shorter than five bytes keeps the defaults for the bytes it lacks.
    seedHive(std::string("[HKEY_LOCAL_MACHINE\\") + kSecondKey + "]\n\"EdgeAccel\"=hex:07,08\n");
    model::QWDriverInterface &deviceModel = buildWithControllers();
    // Only the second controller has a stored value. Controller 0 thus sends pure defaults, four
    // zeros and 0x55, while controller 1 sends 7 and 8 followed by the defaults for the last three
    // bytes. The requests go out at once, with no applySettings().
    deviceModel.sendEdgeAcceleration(kLeaveUnchanged, kLeaveUnchanged, kLeaveUnchanged,
                                     kLeaveUnchanged, kLeaveUnchanged);
    deviceModel.selectController(1, false, false);
    deviceModel.sendEdgeAcceleration(kLeaveUnchanged, kLeaveUnchanged, kLeaveUnchanged,
                                     kLeaveUnchanged, kLeaveUnchanged);
    ASSERT_EQ(2u, device_.sentEdges.size());
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 0x55}), device_.sentEdges[0]);
    EXPECT_EQ((std::vector<uint8_t>{7, 8, 0, 0, 0x55}), device_.sentEdges[1]);
}

// Selecting with true as the second argument fills the model from three sources: edge bytes from
// the registry, touch word and right-click pair from the driver, and double-click width and time
// from the desktop. The stored edge bytes 1, 2, 3, 4 come back as left 4, top 3, right 2, bottom
// 1.
TEST_F(DriverSettingsTest, LoadingReadsRegistryDriverAndDesktopValues) {
    seedHive(std::string("[HKEY_LOCAL_MACHINE\\") + kSecondKey +
             "]\n\"EdgeAccel\"=hex:01,02,03,04,05\n");
    device_.touchWord = 0xC1080882;
    device_.rightClickDelay = 700;
    device_.rightClickArea = 25;
    model::QWDriverInterface &deviceModel = buildWithControllers();
    deviceModel.selectController(1, true, false);

    uint8_t left = 0, top = 0, right = 0, bottom = 0, fifth = 0;
    deviceModel.getEdgeAcceleration(left, top, right, bottom, &fifth);
    EXPECT_EQ((std::vector<uint8_t>{4, 3, 2, 1, 5}),
              (std::vector<uint8_t>{left, top, right, bottom, fifth}));
    uint32_t area = 0, delay = 0;
    bool enabled = false;
    deviceModel.getRightClickSettings(area, delay, enabled);
    EXPECT_EQ(25u, area);
    EXPECT_EQ(700u, delay);
    EXPECT_TRUE(enabled);
    uint32_t mode = 1, sound = 0;
    deviceModel.getTouchSettings(mode, sound);
    EXPECT_EQ(model::kTouchModeNormal, mode);
    EXPECT_EQ(model::kTouchSoundSystemEvent, sound);
    int32_t width = 0;
    uint32_t time = 0;
    deviceModel.getDoubleClickSettings(width, time);
    EXPECT_EQ(4, width);
    EXPECT_EQ(400u, time);
}

TEST_F(DriverSettingsTest, LoadingFromADriverThatGivesNoTouchWordShowsNormalAndSilent) {
    device_.answersTouchSettings = false;
    model::QWDriverInterface &deviceModel = buildWithControllers();
    // Gives the model values other than the expected ones, so the result shows that a failed read
    // replaces them with normal and silent instead of keeping them.
    deviceModel.setTouchSettings(model::kTouchModeUp, model::kTouchSoundLegacyBeep);
    deviceModel.loadControllerSettings();
    uint32_t mode = 1, sound = 1;
    deviceModel.getTouchSettings(mode, sound);
    EXPECT_EQ(model::kTouchModeNormal, mode);
    EXPECT_EQ(model::kTouchSoundOff, sound);
}

// Without the present word there is nothing to build the new one on, so the call reports a failed
// request and stops after GET_TOUCH; no SET_TOUCH with a made-up word follows.
TEST_F(DriverSettingsTest, WriteTouchSettingsSendsNothingWithoutTheDriversWord) {
    device_.answersTouchSettings = false;
    model::QWDriverInterface &deviceModel = buildWithControllers();
    EXPECT_EQ(link::kLinkRequestFailed,
              deviceModel.writeTouchSettings(model::kTouchModeUp, model::kTouchSoundOff));
    EXPECT_EQ(device_.events, (Events{"GET_TOUCH"}));
}

TEST_F(DriverSettingsTest, WriteTouchSettingsBuildsOnTheDriversWord) {
    struct Case {
        uint32_t driverWord, mode, sound, sent;
    };
    const Case cases[] = {
        {0xC1080882, model::kTouchModeUp, kLeaveUnchanged, 0x40000090},
        // All ones from the driver carry no mode to build on: only the sound changes.
        {0xFFFFFFFF, model::kTouchModeUp, model::kTouchSoundOff, 0x7F7F7F7F},
    };
    model::QWDriverInterface &deviceModel = buildWithControllers();
    for (const Case &entry : cases) {
        // The word can change after the model is built because writeTouchSettings() asks the
        // driver for it on each call. In the all-ones case, switching the sound off clears the top
        // bit of each byte, turning 0xFF into 0x7F, and the requested mode is not written.
        device_.touchWord = entry.driverWord;
        device_.sentTouchWords.clear();
        EXPECT_EQ(link::kLinkDone, deviceModel.writeTouchSettings(entry.mode, entry.sound));
        EXPECT_EQ((std::vector<uint32_t>{entry.sent}), device_.sentTouchWords);
    }
}

TEST_F(DriverSettingsTest, MuteAndRestoreBringTheSoundBack) {
    device_.touchWord = 0xC1080882;
    model::QWDriverInterface &deviceModel = buildWithControllers();
    // Muting keeps the rest of the word: 0xC1080882 becomes 0x41080802, with the top bit cleared
    // in the first and last bytes. The sound that was set is remembered for restoreTouchSound().
    deviceModel.muteTouchSound();
    EXPECT_EQ(0x41080802u, device_.touchWord);
    EXPECT_EQ(model::kTouchSoundOff, model::decodeTouchSound(device_.touchWord));
    deviceModel.restoreTouchSound();
    EXPECT_EQ(model::kTouchSoundSystemEvent, model::decodeTouchSound(device_.touchWord));

    // With nothing saved any more, a second restore leaves the word as it is.
    const uint32_t restored = device_.touchWord;
    deviceModel.restoreTouchSound();
    EXPECT_EQ(restored, device_.touchWord);
}

// Each controller has to be selected before its reload, as the reload request goes to the selected
// one. The walk doesn't go back to the earlier selection, so controller 1 is current afterwards,
// and the hooks enclose the walk as a whole.
TEST_F(DriverSettingsTest, RevertReloadsEveryControllerAndLeavesTheLastCurrent) {
    model::QWDriverInterface &deviceModel = buildWithControllers();
    registerHooks();
    deviceModel.revertSettings();
    EXPECT_EQ(device_.events, (Events{"begin", "SELECT", "RELOAD", "SELECT", "RELOAD", "end"}));
    EXPECT_EQ(1, deviceModel.currentController());
}

TEST_F(DriverSettingsTest, RevertRestoresTheDoubleClickValuesOnlyOnceTheyWereLoaded) {
    model::QWDriverInterface &deviceModel = buildWithControllers();
    ASSERT_EQ(4, deviceModel.systemDoubleClickWidth());
    ASSERT_EQ(400u, deviceModel.systemDoubleClickTime());
    deviceModel.setDoubleClickSettings(20, 900);
    deviceModel.applySettings();
    EXPECT_EQ(20, deviceModel.systemDoubleClickWidth());
    EXPECT_EQ(900u, deviceModel.systemDoubleClickTime());

    deviceModel.revertSettings();
    EXPECT_EQ(20, deviceModel.systemDoubleClickWidth()) << "nothing loaded: no saved values";
    EXPECT_EQ(900u, deviceModel.systemDoubleClickTime());

    // Loading takes 20 and 900, the desktop's values at this moment, as those to go back to. The
    // later change to 60 and 1500 is therefore undone to 20 and 900, not to the initial 4 and 400.
    deviceModel.selectController(0, true, false);
    deviceModel.setDoubleClickSettings(60, 1500);
    deviceModel.applySettings();
    deviceModel.revertSettings();
    EXPECT_EQ(20, deviceModel.systemDoubleClickWidth());
    EXPECT_EQ(900u, deviceModel.systemDoubleClickTime());
}

// Writes the value for each controller whose parameters key exists and creates no key for the
// other. Both controllers are still selected and reloaded, and the last one stays current.
TEST_F(DriverSettingsTest, EepromUseIsWrittenUnderExistingParametersKeysOnly) {
    seedHive(std::string("[HKEY_LOCAL_MACHINE\\") + kFirstKey + "]\n\"EEEnable\"=dword:00000000\n");
    model::QWDriverInterface &deviceModel = buildWithControllers();
    deviceModel.setEEPROMEnableAll(1);
    EXPECT_EQ(1u, registryValue(kFirstKey, "EEEnable"));
    platform::RegistryKey key;
    EXPECT_NE(0, hive_.openKey(kSecondKey, platform::RegistryAccess::Read, key))
        << "the missing key stays missing";
    EXPECT_EQ(device_.events, (Events{"SELECT", "RELOAD", "SELECT", "RELOAD"}));
    EXPECT_EQ(1, deviceModel.currentController());
}

TEST_F(DriverSettingsTest, StoredDoubleClickValuesOrTheirDefaultsReachTheDesktop) {
    struct Case {
        const char *globalValues;
        int32_t width;
        uint32_t time;
    };
    // Each value falls back by itself: with only the time stored, 0x1f4 gives 500 while the width
    // takes its default of 100. That last case needs seedHive() to drop the width of 20 seeded by
    // the case before.
    const Case cases[] = {
        {"", 100, 1200},
        {"\"dclkwidth\"=dword:00000014\n\"dclktime\"=dword:000001f4\n", 20, 500},
        {"\"dclktime\"=dword:000001f4\n", 100, 500},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.globalValues);
        seedHive(
            std::string("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor\\CurrentVersion\\Global]\n") +
            entry.globalValues);
        model::QWDriverInterface &deviceModel = buildWithControllers();
        deviceModel.applyStoredDoubleClick();
        EXPECT_EQ(entry.width, deviceModel.systemDoubleClickWidth());
        EXPECT_EQ(entry.time, deviceModel.systemDoubleClickTime());
    }
}

}  // namespace
}  // namespace korvex::test
