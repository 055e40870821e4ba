#include <functional>

#include "config/optiondatastructure.h"
#include "config/optionfile.h"
#include "model/qwregistry.h"
#include "modelfixture.h"

namespace korvex::test {
namespace {

const char *const kGlobalSection =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor\\CurrentVersion\\Global]\n";
const std::string kPane = "control panel\\config\\base\\pane";

// The value is held by a shared pointer to the base type, so entries of different types fit one
// list and the test parameters stay copyable.
struct ConfigurationEntry {
    std::string path;
    std::shared_ptr<config::OPTION_DATA_STRUCTURE> value;
};

// The stored type matters as much as the value: a setting ignores an entry of another type, so
// flag() and number() can't be exchanged for one another.
std::shared_ptr<config::OPTION_DATA_STRUCTURE> flag(bool on) {
    return std::make_shared<config::ODS_Bool>(on ? 1 : 0);
}
std::shared_ptr<config::OPTION_DATA_STRUCTURE> number(uint32_t value) {
    return std::make_shared<config::ODS_DWord>(value);
}
std::shared_ptr<config::OPTION_DATA_STRUCTURE> text(const std::string &value) {
    return std::make_shared<config::ODS_String>(value);
}

// Null and an empty string are different starts: null leaves the global key out, while "" creates
// the key with no values in it.
struct PrecedenceCase {
    const char *name;
    const char *registryValues;  // lines of the global key; null for no key at all
    std::vector<ConfigurationEntry> configuration;
    std::function<void(const model::GlobalSettings &)> check;
};

class GlobalSettingsTest : public ModelFixture,
                           public ::testing::WithParamInterface<PrecedenceCase> {};

TEST_P(GlobalSettingsTest, RegistryOverConfigurationOverDefault) {
    const PrecedenceCase &precedence = GetParam();
    if (precedence.registryValues != nullptr) {
        seedHive(std::string(kGlobalSection) + precedence.registryValues);
    }
    model::QWDriverInterface &deviceModel = build();
    // The store stands for a loaded configuration file; the registry is read after
    // it, as at construction.
    config::OPTION_FILE store(folder_.file("none.qwc"));
    for (const ConfigurationEntry &entry : precedence.configuration) {
        store.insertValue(entry.path, *entry.value);
    }
    // This order decides the precedence. Reading the registry first would let the configuration
    // overwrite it, and RegistryWins would see 15 instead of 30 (0x1e).
    model::readConfigurationValues(store, *deviceModel.globalSettings());
    deviceModel.loadGlobalSettings();
    precedence.check(*deviceModel.globalSettings());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, GlobalSettingsTest,
    ::testing::Values(
        PrecedenceCase{"RegistryWins",
                       "\"CalTimeOut\"=dword:0000001e\n",
                       {{kPane + "\\calibration\\TimeIn", number(15)}},
                       [](const auto &settings) { EXPECT_EQ(30u, settings.targetTimeOut); }},
        PrecedenceCase{"ConfigurationOverDefault",
                       nullptr,
                       {{kPane + "\\calibration\\TimeIn", number(15)},
                        {kPane + "\\calibration\\TimeOut", number(45)}},
                       [](const auto &settings) {
                           // The configuration's TimeIn ends up in targetTimeOut, not in
                           // calibrationTimeIn, and its TimeOut in verificationTimeOut.
                           EXPECT_EQ(15u, settings.targetTimeOut);
                           EXPECT_EQ(45u, settings.verificationTimeOut);
                       }},
        PrecedenceCase{"Defaults",
                       "",
                       {},
                       [](const auto &settings) {
                           EXPECT_EQ(10u, settings.calibrationTimeIn);
                           EXPECT_EQ(10u, settings.targetTimeOut);
                           EXPECT_EQ(90u, settings.verificationTimeOut);
                           EXPECT_TRUE(settings.toolsPane);
                           EXPECT_FALSE(settings.touchModeForced);
                           EXPECT_FALSE(settings.advancedView);
                           EXPECT_EQ("", settings.commandLine);
                       }},
        PrecedenceCase{"AnyNonZeroFlag",
                       "\"advancedView\"=dword:00000007\n\"hideLegacyBeep\"=dword:00000000\n"
                       "\"CalTimeIn\"=dword:00000003\n\"CancelTimeOut\"=dword:00000078\n",
                       {},
                       [](const auto &settings) {
                           // Any non-zero number switches a flag on, here 7. The registry's
                           // CalTimeIn fills calibrationTimeIn, and CancelTimeOut, 0x78, gives a
                           // verificationTimeOut of 120.
                           EXPECT_TRUE(settings.advancedView);
                           EXPECT_FALSE(settings.hideLegacyBeep);
                           EXPECT_EQ(3u, settings.calibrationTimeIn);
                           EXPECT_EQ(120u, settings.verificationTimeOut);
                       }},
        PrecedenceCase{"OlderModeSwitch",
                       nullptr,
                       {{kPane + "\\touch config\\SoundFlag\\force", flag(true)}},
                       [](const auto &settings) { EXPECT_TRUE(settings.touchModeForced); }},
        PrecedenceCase{"ModeSwitchWinsOverOlder",
                       nullptr,
                       {{kPane + "\\touch config\\SoundFlag\\force", flag(true)},
                        {kPane + "\\touch config\\SoundFlag\\force mode", flag(false)}},
                       [](const auto &settings) { EXPECT_FALSE(settings.touchModeForced); }},
        PrecedenceCase{
            "WrongTypeKeepsDefault",
            nullptr,
            {{kPane + "\\Tools", number(0)}, {kPane + "\\calibration\\TimeIn", flag(true)}},
            [](const auto &settings) {
                // If the types were converted, the number 0 would hide the tools pane and the flag
                // would give a time of 1. Both entries are skipped and the defaults remain.
                EXPECT_TRUE(settings.toolsPane);
                EXPECT_EQ(10u, settings.targetTimeOut);
            }},
        PrecedenceCase{"PanesAndCommandLine",
                       nullptr,
                       {{kPane + "\\Tools\\Cleaning", flag(false)},
                        {kPane + "\\click config\\right click\\force", flag(true)},
                        {"control panel\\command line", text(std::string(250, 'q'))},
                        {"control panel\\command line\\force", flag(true)}},
                       [](const auto &settings) {
                           EXPECT_FALSE(settings.cleaningTool);
                           EXPECT_TRUE(settings.rightClickForced);
                           EXPECT_TRUE(settings.commandLineForce);
                           // A command line is cut to 199 characters, so the 250 given here lose
                           // their last 51.
                           EXPECT_EQ(std::string(199, 'q'), settings.commandLine);
                       }}),
    [](const ::testing::TestParamInfo<PrecedenceCase> &caseInfo) { return caseInfo.param.name; });

// The hook holds a reference to the counter, so the counter must still exist whenever the model
// runs the hook.
model::QWDriverInterface::CommunicationHook countCall(int &calls) {
    return [&calls] { ++calls; };
}

class CommunicationTest : public ModelFixture {};

// With the box off, beginCommunication() skips the pause as well as the hook, so the absence of a
// box costs no waiting time.
TEST_F(CommunicationTest, HooksAreIgnoredWhileTheBoxIsOff) {
    seedHive(std::string(kGlobalSection) + "\"CommDlg\"=dword:00000000\n");
    model::QWDriverInterface &deviceModel = build();
    int calls = 0;
    deviceModel.setBeginCommunicationHook(countCall(calls));
    deviceModel.setEndCommunicationHook(countCall(calls));
    deviceModel.beginCommunication();
    deviceModel.endCommunication();
    EXPECT_EQ(0, calls);
    EXPECT_TRUE(sleeper_.pauses.empty());
}

// The value 0x101 has the low byte 1, which switches the box on. The delay 0x28 is passed on as a
// single pause of 40.
TEST_F(CommunicationTest, OnlyTheLowByteSwitchesTheBox) {
    seedHive(std::string(kGlobalSection) +
             "\"CommDlg\"=dword:00000101\n\"CommDlgDelay\"=dword:00000028\n");
    model::QWDriverInterface &deviceModel = build();
    EXPECT_TRUE(deviceModel.communicationBoxOn());
    int begins = 0;
    int ends = 0;
    deviceModel.setBeginCommunicationHook(countCall(begins));
    deviceModel.setEndCommunicationHook(countCall(ends));
    deviceModel.beginCommunication();
    EXPECT_EQ(1, begins);
    EXPECT_EQ(std::vector<unsigned>{40}, sleeper_.pauses);
    deviceModel.endCommunication();
    EXPECT_EQ(1, ends);
}

// No global key is seeded, so this also shows that the box is on by default: with it off there
// would be no pause at all.
TEST_F(CommunicationTest, DefaultDelayIsHalfASecond) {
    model::QWDriverInterface &deviceModel = build();
    int calls = 0;
    deviceModel.setBeginCommunicationHook(countCall(calls));
    deviceModel.beginCommunication();
    EXPECT_EQ(std::vector<unsigned>{500}, sleeper_.pauses);
}

TEST_F(CommunicationTest, AdvancedViewIsWrittenOnlyUnderAnExistingKey) {
    model::QWDriverInterface &deviceModel = build();
    deviceModel.setAdvancedView(true);
    EXPECT_TRUE(deviceModel.globalSettings()->advancedView);
    platform::RegistryKey key;
    EXPECT_NE(0, hive_.openKey("SOFTWARE\\Quillmoor\\CurrentVersion\\Global",
                               platform::RegistryAccess::Read, key));
    seedHive(kGlobalSection);
    deviceModel.setAdvancedView(true);
    uint32_t value = 0;
    EXPECT_EQ(0, model::QWRegistry(hive_).ReadDWORDValue(
                     4, "SOFTWARE\\Quillmoor\\CurrentVersion\\Global", "advancedView", value));
    EXPECT_EQ(1u, value);
}

}  // namespace
}  // namespace korvex::test
