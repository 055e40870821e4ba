#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/programrun.h"
#include "support/temporaryfolder.h"

namespace korvex::test {

// What a stand-in program recorded about one run of it.
struct ProgramRecord {
    std::string name;
    std::string workingFolder;
    bool appsLaunchedSet = false;  // "CoInstallAppsLaunched" was in the hive then
    long long startedMs = 0;
    int inheritedDescriptors = 0;  // beyond standard input, output and error
    std::vector<std::string> words;
};

// A private hive, Program Files folder and suite folder; stand-ins for the suite's
// programs record their runs, and dunmark-host runs the co-installer of the build.
class CoInstallerFixture : public ::testing::Test {
protected:
    static constexpr const char *kRunKey =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

    void SetUp() override;

    std::string suiteFolder() const { return folder_.file("programs/korvex"); }
    std::string hostFolder() const { return folder_.file("host"); }
    // Copies the recording stand-in into the suite folder under each name.
    void installPrograms(const std::vector<std::string> &names) const;
    // Sections and values in .reg text, after the format's first line.
    void seedHive(const std::string &regText) const;
    std::optional<uint32_t> globalValue(const std::string &name) const;

    ProgramRun runHost(const std::map<std::string, std::string> &variables = {}) const;
    // The records once `expected` of them are there (programs started without
    // waiting may record after the host ended), or after a few seconds.
    std::vector<ProgramRecord> records(size_t expected) const;

    TemporaryFolder folder_;
};

// The lines of the text, without their line ends.
std::vector<std::string> linesOf(const std::string &text);

}  // namespace korvex::test
