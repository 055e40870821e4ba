/*
 * Checks where the device model takes its global settings from: a configuration file in the
 * suite's folder, the registry, or an option store passed in by the caller. A test writes the file
 * first and then builds a model, since the settings are fixed at that moment. Loading also changes
 * the current directory, which belongs to the whole process.
 */
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "config/optiondatastructure.h"
#include "config/optionfilewriter.h"
#include "config/optionstore.h"
#include "modelfixture.h"

namespace korvex::test {
namespace {

class ConfigurationLoadTest : public ModelFixture {
protected:
    // The suite's configuration under Program Files with the target time-out given.
    void writeSuiteConfiguration(uint32_t targetTimeOut) {
        // An existing folder is no error here, so a test can call this again to replace the file
        // with a new time-out.
        std::filesystem::create_directories(suiteFolder_);
        auto file = config::OptionFileHandle::openForWriting(suiteFolder_ + "/default.qwc");
        // An ASSERT that fails leaves this helper but not the test that called it.
        ASSERT_TRUE(file);
        ASSERT_TRUE(config::writeOptionFileStart(*file, config::OptionFileHeader{}, "ROOT",
                                                 config::OPTION_DATA_STRUCTURE()));
        ASSERT_TRUE(config::writeOptionFileEntry(
            *file, "control panel\\config\\base\\pane\\calibration\\TimeIn",
            config::ODS_DWord(targetTimeOut)));
        ASSERT_TRUE(config::writeOptionFileEntry(*file, "control panel\\config\\base\\pane\\Tools",
                                                 config::ODS_Bool(0)));
        ASSERT_TRUE(file->close());
    }

    // Initialised from the base class's folder, which is constructed before it.
    const std::string suiteFolder_ = folder_.file("korvex");
};

TEST_F(ConfigurationLoadTest, FileUnderProgramFilesBecomesTheCurrentDirectory) {
    const std::string &suiteFolder = suiteFolder_;
    writeSuiteConfiguration(15);
    // The time-out is in hex: 0x3c is the 60 expected for verificationTimeOut. It comes from the
    // registry, while the other two settings come from the file.
    seedHive(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor\\CurrentVersion\\Global]\n"
        "\"CancelTimeOut\"=dword:0000003c\n");

    model::QWDriverInterface &deviceModel = build();

    EXPECT_TRUE(deviceModel.isDriverPresent());
    char directory[PATH_MAX];
    ASSERT_NE(nullptr, getcwd(directory, sizeof directory));
    // Both paths are resolved first, because getcwd gives the real path while the test folder may
    // be reached through a symbolic link.
    EXPECT_EQ(std::filesystem::canonical(suiteFolder), std::filesystem::canonical(directory));
    EXPECT_EQ(15u, deviceModel.globalSettings()->targetTimeOut);
    EXPECT_FALSE(deviceModel.globalSettings()->toolsPane);
    EXPECT_EQ(60u, deviceModel.globalSettings()->verificationTimeOut);
}

TEST_F(ConfigurationLoadTest, EveryModelReadsTheConfigurationItself) {
    writeSuiteConfiguration(15);
    EXPECT_EQ(15u, build().globalSettings()->targetTimeOut);
    writeSuiteConfiguration(25);
    model::QWDriverInterface second(
        model::PlatformServices{hive_, driverDevice_, hid_, displays_, sleeper_});
    EXPECT_EQ(25u, second.globalSettings()->targetTimeOut);
    // The first model keeps the 15 it read; the later file changes nothing in it.
    EXPECT_EQ(15u, model_->globalSettings()->targetTimeOut);

    // A store handed in is the one read, and later models may share it.
    config::OptionStore store;
    model::QWDriverInterface sharing(
        model::PlatformServices{hive_, driverDevice_, hid_, displays_, sleeper_}, store);
    writeSuiteConfiguration(35);
    model::QWDriverInterface alsoSharing(
        model::PlatformServices{hive_, driverDevice_, hid_, displays_, sleeper_}, store);
    EXPECT_EQ(25u, sharing.globalSettings()->targetTimeOut);
    EXPECT_EQ(25u, alsoSharing.globalSettings()->targetTimeOut);
}

}  // namespace
}  // namespace korvex::test
