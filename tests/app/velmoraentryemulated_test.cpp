#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <climits>
#include <cstdlib>

#include "config/optionfilewriter.h"
#include "entryrunner.h"
#include "link/ioctlcodes.h"
#include "link/littleendian.h"
#include "model/qwregistry.h"
#include "platform/hive/registry.h"
#include "platform/system/driverdevice.h"
#include "support/emulatorprocess.h"
#include "support/processstate.h"

namespace korvex::app {
namespace {

// The entry in this process against the demo world of the emulator.
class EntryAgainstEmulator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        emulator_ = test::EmulatorProcess::fromFile("demo.json");
        ASSERT_TRUE(emulator_->isRunning()) << emulator_->error();
        // Requests logged while the emulator came up would otherwise be counted as the entry's
        // own.
        ASSERT_TRUE(emulator_->clearLog());
    }

    int requestsNamed(const char *name) const {
        return static_cast<int>(emulator_->requestsNamed(name).size());
    }

    QTemporaryDir folder_;
    const test::EnvironmentOverride temporaryFolder_{"TMPDIR",
                                                     folder_.path().toLocal8Bit().constData()};
    const test::EnvironmentOverride programFiles_{
        "KORVEX_PROGRAM_FILES", folder_.filePath("programs").toLocal8Bit().constData()};
    // Declared before entry_, so it is destroyed after it and the emulator outlives the entry
    // runner.
    std::unique_ptr<test::EmulatorProcess> emulator_;
    test::EntryRunner entry_;
};

TEST_F(EntryAgainstEmulator, AdvancedViewIsWrittenAfterTheModelWasBuilt) {
    ASSERT_TRUE(test::createGlobalKey());

    EXPECT_EQ(entry_.run({"-v", "1"}), 0);

    EXPECT_EQ(test::globalAdvancedView(), "1");
    EXPECT_TRUE(entry_.boxes.empty());
    EXPECT_EQ(entry_.errors.str(), "");
    EXPECT_GT(requestsNamed("IOCTL_GET_CONTROLLER_COUNT"), 0)
        << "the device model enumerates the controllers before any option acts";
}

TEST_F(EntryAgainstEmulator, AdvancedViewCreatesNoGlobalKey) {
    // A missing global key is no error: the run still ends with 0 and leaves the key absent.
    EXPECT_EQ(entry_.run({"-v", "1"}), 0);
    EXPECT_EQ(test::globalAdvancedView(), "none");
}

TEST_F(EntryAgainstEmulator, DisplayOptionRefreshesTheControllerList) {
    ASSERT_TRUE(test::createGlobalKey());
    ASSERT_EQ(entry_.run({"-v", "0"}), 0);
    // The first run gives the number of requests that start-up makes anyway. The log is cleared
    // before the second run, so a larger count there comes from the -d option alone.
    const int withoutDisplayOption = requestsNamed("IOCTL_GET_CONTROLLER_COUNT");
    ASSERT_TRUE(emulator_->clearLog());

    ASSERT_EQ(entry_.run({"-d", "1", "-v", "0"}), 0);

    EXPECT_GT(requestsNamed("IOCTL_GET_CONTROLLER_COUNT"), withoutDisplayOption);
    EXPECT_EQ(test::globalAdvancedView(), "0");
}

// The registry value under the controller's parameters key, -1 when absent.
int64_t parametersValue(const QJsonObject &controller, const char *name) {
    platform::RegistryHive hive;
    model::QWRegistry registry(hive);
    uint32_t value = 0;
    const std::string key = controller.value("parameters_key").toString().toStdString();
    // A return of 0 means the value was read. The wider result type keeps -1 apart from every
    // 32-bit value, including 0xFFFFFFFF.
    return registry.ReadDWORDValue(platform::registry_type::kDWord, key, name, value) == 0
               ? int64_t{value}
               : -1;
}

// The setting has to show up twice for each controller: as EEEnable under its registry key and as
// ee_enable in the driver's stored settings. The reload count of 3 is one request per controller.
TEST_F(EntryAgainstEmulator, EepromUseIsSetForEveryController) {
    EXPECT_EQ(entry_.run({"-e", "1"}), 0);
    EXPECT_EQ(entry_.errors.str(), "");
    const QJsonArray controllers = emulator_->state().value("controllers").toArray();
    ASSERT_EQ(3, controllers.size());
    for (const QJsonValue &controller : controllers) {
        SCOPED_TRACE(controller.toObject().value("position").toInt());
        EXPECT_EQ(1, parametersValue(controller.toObject(), "EEEnable"));
        EXPECT_EQ(1, controller.toObject().value("stored").toObject().value("ee_enable").toInt());
    }
    EXPECT_EQ(3, requestsNamed("IOCTL_RELOAD_SETTINGS"));
}

TEST_F(EntryAgainstEmulator, ReloadPutsTheStoredSettingsBackInEffect) {
    // Unsaved touch settings in the USB driver for its second controller.
    platform::SocketDriverDevice driver;
    uint8_t buffer[4];
    link::storeU32(buffer, 2);
    uint32_t size = sizeof buffer;
    ASSERT_EQ(platform::DriverDevice::Result::Done,
              driver.request(link::IOCTL_SELECT_CONTROLLER, buffer, size));
    link::storeU32(buffer, 0x90000000);
    // The call is given size as a variable, so it is set afresh rather than trusted to have kept
    // its value.
    size = sizeof buffer;
    ASSERT_EQ(platform::DriverDevice::Result::Done,
              driver.request(link::IOCTL_SET_TOUCH_SETTINGS, buffer, size));
    // Asks the emulator anew at each call, so the same lambda serves before and after the run.
    const auto touchWords = [this](const char *copy) {
        return emulator_->controllerState(2).value(copy).toObject().value("touch_settings");
    };
    // Without a difference at this point the comparison after the run would hold even if -k did
    // nothing.
    ASSERT_NE(touchWords("sent"), touchWords("stored"));

    EXPECT_EQ(entry_.run({"-k"}), 0);

    EXPECT_EQ(entry_.errors.str(), "");
    EXPECT_EQ(touchWords("sent"), touchWords("stored"));
    EXPECT_EQ(3, requestsNamed("IOCTL_RELOAD_SETTINGS"));
}

// A run killed while it held controllers in calibration mode leaves the mode on in the drivers;
// any later start takes it off every controller, even a one-shot run, and keeps the driver
// addressing the controller it addressed.
TEST_F(EntryAgainstEmulator, StartLeavesACalibrationModeNobodyOwns) {
    platform::SocketDriverDevice driver;
    uint8_t buffer[4];
    for (uint32_t id : {1u, 2u}) {
        link::storeU32(buffer, id);
        uint32_t size = sizeof buffer;
        ASSERT_EQ(platform::DriverDevice::Result::Done,
                  driver.request(link::IOCTL_SELECT_CONTROLLER, buffer, size));
        size = 0;
        ASSERT_EQ(platform::DriverDevice::Result::Done,
                  driver.request(link::IOCTL_ENTER_CALIBRATION_MODE, nullptr, size));
    }
    const auto heldControllers = [this] {
        int held = 0;
        for (const QJsonValue &controller : emulator_->state().value("controllers").toArray()) {
            held += controller.toObject().value("calibration_mode").toBool() ? 1 : 0;
        }
        return held;
    };
    ASSERT_EQ(2, heldControllers());

    EXPECT_EQ(entry_.run({"-u"}), 0);

    EXPECT_EQ(0, heldControllers());
}

TEST_F(EntryAgainstEmulator, DoubleClickSettingsRunQuietly) {
    ASSERT_TRUE(test::createGlobalKey());
    EXPECT_EQ(entry_.run({"-u"}), 0);
    EXPECT_EQ(entry_.errors.str(), "");
    EXPECT_TRUE(entry_.boxes.empty());
}

// An installed configuration file, so the run talks through the drivers. Finding it
// makes its folder the current directory; the previous one comes back at the end.
class InstalledConfiguration {
public:
    explicit InstalledConfiguration(const QString &programFiles) {
        char directory[PATH_MAX];
        // When the current directory can't be read, the root folder serves as the place to return
        // to.
        previous_ = getcwd(directory, sizeof directory) != nullptr ? directory : "/";
        const QString suite = programFiles + "/korvex";
        QDir().mkpath(suite);
        // The path has to match the KORVEX_PROGRAM_FILES override of the fixture, with the korvex
        // folder below it.
        auto file = config::OptionFileHandle::openForWriting(
            (suite + "/default.qwc").toLocal8Bit().constData());
        // The chain stops at the first step that fails, and closing counts as a step. An ASSERT
        // can't be used in a constructor, so the outcome is kept for the test to check through
        // written().
        written_ = file &&
                   config::writeOptionFileStart(*file, config::OptionFileHeader{}, "ROOT",
                                                config::OPTION_DATA_STRUCTURE()) &&
                   file->close();
    }
    // Runs at the end of the test body, before the fixture removes its temporary folder, so the
    // process isn't left standing in a deleted directory. ADD_FAILURE is not fatal and may be used
    // in a destructor.
    ~InstalledConfiguration() {
        if (chdir(previous_.c_str()) != 0) {
            ADD_FAILURE() << "cannot return to " << previous_;
        }
    }
    // A copy would change the directory a second time when it is destroyed.
    InstalledConfiguration(const InstalledConfiguration &) = delete;
    InstalledConfiguration &operator=(const InstalledConfiguration &) = delete;
    bool written() const { return written_; }

private:
    std::string previous_;
    bool written_ = false;
};

TEST_F(EntryAgainstEmulator, CapacitiveCommandReachesOnlyTheCapacitiveController) {
    const InstalledConfiguration configuration(folder_.filePath("programs"));
    ASSERT_TRUE(configuration.written());
    EXPECT_EQ(entry_.run({"-b"}), 0);
    const QJsonArray controllers = emulator_->state().value("controllers").toArray();
    // Fatal, because the loop below indexes three positions.
    ASSERT_EQ(3, controllers.size());
    // Only the controller at position 2 is to have counted a command; the zeros prove that the
    // other two were left alone.
    const int expected[] = {0, 0, 1};
    for (int position = 0; position < 3; ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(expected[position], controllers[position]
                                          .toObject()
                                          .value("firmware")
                                          .toObject()
                                          .value("capacitive_commands")
                                          .toInt());
    }
}

}  // namespace
}  // namespace korvex::app
