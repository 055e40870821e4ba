/*
 * Runs the launch sequence once per state of the Run key and checks whether the tray application
 * joins in, expecting six records with it and five without.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "coinstaller/launchsequencefixture.h"

namespace korvex::test {

namespace {

// Whether the tray application starts depends on its logon entry alone.
TEST_F(LaunchSequence, TheTrayApplicationStartsByItsLogonEntry) {
    struct Case {
        const char *name;
        std::string runKey;
        bool started;
    };
    const std::vector<Case> cases = {
        {"no Run key at all", "", true},
        {"Run key without the value", std::string("[") + kRunKey + "]\n", false},
        {"value of two bytes", std::string("[") + kRunKey + "]\n\"Sentrel\"=\"x\"\n", false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // The record file is appended to, so runs of the previous round would spoil the exact
        // count.
        std::filesystem::remove(folder_.file("record.txt"));
        // The marker from one round must not survive this import, or the next sequence would be
        // held back.
        seedHive(test.runKey.empty() ? "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n" : test.runKey);
        const ProgramRun host = runHost();
        ASSERT_EQ(host.exitCode, 0) << host.errors;
        expectWholeSequence(records(test.started ? 6 : 5), test.started);
    }
}

}  // namespace

}  // namespace korvex::test
