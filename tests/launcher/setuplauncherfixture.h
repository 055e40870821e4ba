#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/programrun.h"
#include "support/temporaryfolder.h"

namespace korvex::test {

// A launcher folder whose path holds "setup" before the launcher's own name, the
// cabinet beside it, a private common application-data folder, and installers that
// record how they were run.
class SetupLauncher : public ::testing::Test {
protected:
    void SetUp() override;

    std::string launcherFolder() const { return folder_.file("home/setupadmin/suite"); }
    std::string appData() const { return folder_.file("appdata"); }
    std::string staging() const { return folder_.file("staging"); }
    std::string record() const { return folder_.file("record.txt"); }
    std::string cabinet() const { return launcherFolder() + "/korvex.cab"; }
    std::string installerPath() const { return appData() + "/setup-amd64.exe"; }

    // An installer that writes where it ran, its own mode and its words, then ends a
    // moment later with a last line, so a launcher that does not wait is caught.
    // `body` runs between the two and may record more.
    void stageInstaller(const std::string &name, const std::string &body = {}) const;

    // A cabinet of the staged files (names relative to the staging folder, so they
    // may carry folders); unstaged names get the recording installer.
    void makeCabinet(const std::vector<std::string> &names, bool compressed = false) const;

    // `through` names a program (and its words) that runs the launcher for us.
    ProgramRun runSetup(const std::vector<std::string> &words,
                        std::vector<std::string> through = {}) const;

    std::vector<std::string> appDataEntries() const;

    // What a run of the named installer with the words records.
    std::string expectedRecord(const std::string &name,
                               const std::vector<std::string> &words) const;

    TemporaryFolder folder_;
};

// Waits, for as long as a test may run, until the condition holds; false if it
// never does.
bool waitUntil(const std::function<bool()> &condition);
bool waitForFile(const std::string &path);

// How a process ended: the exit code, or 128 plus the signal that ended it.
int endingOf(pid_t process);

}  // namespace korvex::test
