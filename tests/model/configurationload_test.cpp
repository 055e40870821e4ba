#include <unistd.h>

#include <climits>
#include <filesystem>

#include "config/optiondatastructure.h"
#include "config/optionfilewriter.h"
#include "modelfixture.h"

namespace korvex::test {
namespace {

// The configuration store is loaded once per process, so this program holds the
// one test that lets the device model load it.
class ConfigurationLoadTest : public ModelFixture {};

TEST_F(ConfigurationLoadTest, FileUnderProgramFilesBecomesTheCurrentDirectory) {
    const std::string suiteFolder = folder_.file("korvex");
    ASSERT_TRUE(std::filesystem::create_directory(suiteFolder));
    auto file = config::OptionFileHandle::openForWriting(suiteFolder + "/default.qwc");
    ASSERT_TRUE(file);
    ASSERT_TRUE(config::writeOptionFileStart(*file, config::OptionFileHeader{}, "ROOT",
                                             config::OPTION_DATA_STRUCTURE()));
    ASSERT_TRUE(config::writeOptionFileEntry(
        *file, "control panel\\config\\base\\pane\\calibration\\TimeIn", config::ODS_DWord(15)));
    ASSERT_TRUE(config::writeOptionFileEntry(*file, "control panel\\config\\base\\pane\\Tools",
                                             config::ODS_Bool(0)));
    ASSERT_TRUE(file->close());
    seedHive(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor\\CurrentVersion\\Global]\n"
        "\"CancelTimeOut\"=dword:0000003c\n");

    model::QWDriverInterface &deviceModel = build();

    EXPECT_TRUE(deviceModel.isDriverPresent());
    char directory[PATH_MAX];
    ASSERT_NE(nullptr, getcwd(directory, sizeof directory));
    EXPECT_EQ(std::filesystem::canonical(suiteFolder), std::filesystem::canonical(directory));
    EXPECT_EQ(15u, deviceModel.globalSettings()->targetTimeOut);
    EXPECT_FALSE(deviceModel.globalSettings()->toolsPane);
    EXPECT_EQ(60u, deviceModel.globalSettings()->verificationTimeOut);
}

}  // namespace
}  // namespace korvex::test
