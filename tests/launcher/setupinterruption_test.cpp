#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "launcher/setuplauncherfixture.h"
#include "support/filecontents.h"

extern char **environ;

namespace korvex::test {

namespace {

// Occurrences of `part` in `text`.
size_t occurrences(const std::string &text, const std::string &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class SetupInterruption : public SetupLauncher {
protected:
    std::string started() const { return folder_.file("started"); }

    // An installer that records each termination signal it gets, says it has
    // started, and waits (for at most half a minute) until its own file is gone
    // from the common application-data folder before it ends.
    void makeWaitingCabinet() const {
        std::string body;
        for (const char *name : {"INT", "TERM", "HUP"}) {
            body += std::string("trap 'echo signal=") + name + " >> \"" + record() + "\"' " + name +
                    "\n";
        }
        body += "echo > \"" + started() + "\"\n";
        body +=
            "tries=0\n"
            "while [ -e \"" +
            installerPath() +
            "\" ] && [ $tries -lt 300 ]; do sleep 0.1; tries=$((tries + 1)); done\n"
            "[ -e \"" +
            installerPath() + "\" ] || echo removed-while-running >> \"" + record() + "\"\n";
        stageInstaller("setup-amd64.exe", body);
        makeCabinet({"setup-amd64.exe"});
    }

    std::string release() const { return folder_.file("release"); }

    // An installer that says it has started and waits (for at most half a minute)
    // until the test releases it; `first` runs before that.
    void makeReleasedCabinet(const std::string &first = {}) const {
        stageInstaller("setup-amd64.exe", first + "echo > \"" + started() +
                                              "\"\n"
                                              "tries=0\n"
                                              "while [ ! -e \"" +
                                              release() +
                                              "\" ] && [ $tries -lt 300 ]; do sleep 0.1; "
                                              "tries=$((tries + 1)); done\n");
        makeCabinet({"setup-amd64.exe"});
    }

    // Starts the launcher without waiting; `openDescriptors` are left open (not
    // close-on-exec) for it, as a careless caller would.
    pid_t startSetup(const std::vector<std::string> &words,
                     const std::vector<int> &openDescriptors = {}) const {
        setenv("KORVEX_COMMON_APPDATA", appData().c_str(), 1);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (const int descriptor : openDescriptors) {
            posix_spawn_file_actions_addopen(&actions, descriptor, record().c_str(),
                                             O_RDONLY | O_CREAT, 0600);
        }
        const std::string program = launcherFolder() + "/setup";
        std::vector<char *> arguments = {const_cast<char *>(program.c_str())};
        for (const std::string &word : words) {
            arguments.push_back(const_cast<char *>(word.c_str()));
        }
        arguments.push_back(nullptr);
        pid_t process = -1;
        const int result =
            posix_spawn(&process, program.c_str(), &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        unsetenv("KORVEX_COMMON_APPDATA");
        return result == 0 ? process : -1;
    }
};

// A signal sent to the launcher alone (kill, a service manager) reaches the
// installer too; the installer's file goes at once, the launcher waits for the
// installer to end and then ends by the signal.
TEST_F(SetupInterruption, ATerminationSignalRemovesTheInstallerAndReachesIt) {
    makeWaitingCabinet();
    for (const auto &[signal, name] : std::vector<std::pair<int, std::string>>{
             {SIGTERM, "TERM"}, {SIGINT, "INT"}, {SIGHUP, "HUP"}}) {
        SCOPED_TRACE(name);
        std::remove(record().c_str());
        std::remove(started().c_str());
        const pid_t setup = startSetup({"/S"});
        ASSERT_GT(setup, 0);
        ASSERT_TRUE(waitForFile(started()));
        ASSERT_EQ(kill(setup, signal), 0);
        EXPECT_EQ(endingOf(setup), 128 + signal);
        const std::string recorded = fileContents(record());
        EXPECT_EQ(occurrences(recorded, "signal=" + name + "\n"), 1U) << recorded;
        EXPECT_EQ(occurrences(recorded, "signal="), 1U) << recorded;
        EXPECT_NE(recorded.find("removed-while-running\nend\n"), std::string::npos) << recorded;
        EXPECT_TRUE(appDataEntries().empty());
    }
}

// Ctrl-C on the terminal signals the installer and the launcher alike; the
// launcher does not signal the installer a second time.
TEST_F(SetupInterruption, CtrlCOnTheTerminalReachesTheInstallerOnce) {
    makeWaitingCabinet();
    setenv("KORVEX_COMMON_APPDATA", appData().c_str(), 1);
    const std::string program = launcherFolder() + "/setup";
    int terminal = -1;
    const pid_t setup = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (setup == 0) {
        execl(program.c_str(), program.c_str(), "/S", static_cast<char *>(nullptr));
        _exit(127);
    }
    unsetenv("KORVEX_COMMON_APPDATA");
    ASSERT_GT(setup, 0);
    ASSERT_TRUE(waitForFile(started()));
    ASSERT_EQ(write(terminal, "\x03", 1), 1);
    EXPECT_EQ(endingOf(setup), 128 + SIGINT);
    close(terminal);
    const std::string recorded = fileContents(record());
    EXPECT_EQ(occurrences(recorded, "signal=INT\n"), 1U) << recorded;
    EXPECT_NE(recorded.find("removed-while-running\nend\n"), std::string::npos) << recorded;
    EXPECT_TRUE(appDataEntries().empty());
}

// A second launcher started while the first one's installer runs finds that
// installer at its path; it is no leftover, and stays.
TEST_F(SetupInterruption, ASecondLauncherLeavesARunningInstallerAlone) {
    makeReleasedCabinet();
    const pid_t first = startSetup({"first"});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(waitForFile(started()));

    const ProgramRun second = runSetup({"second"});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_NE(second.errors.find("is not what an interrupted run of this launcher left"),
              std::string::npos)
        << second.errors;
    EXPECT_EQ(appDataEntries(), std::vector<std::string>{"setup-amd64.exe"});

    std::ofstream(release()) << "go";
    EXPECT_EQ(endingOf(first), 0);
    EXPECT_EQ(fileContents(record()), expectedRecord("setup-amd64.exe", {"first"}));
    EXPECT_TRUE(appDataEntries().empty());
}

// An installer that does not end when told: a second signal ends the launcher's
// wait, and the launcher ends by it while the installer goes on by itself.
TEST_F(SetupInterruption, ASecondSignalEndsTheWaitForAnInstallerThatGoesOn) {
    makeReleasedCabinet("trap '' TERM\n");
    const pid_t setup = startSetup({"/S"});
    ASSERT_GT(setup, 0);
    ASSERT_TRUE(waitForFile(started()));
    ASSERT_EQ(kill(setup, SIGTERM), 0);
    // The first signal was taken once the installer's file is gone.
    ASSERT_TRUE(waitUntil([this] { return appDataEntries().empty(); }));
    ASSERT_EQ(kill(setup, SIGTERM), 0);
    EXPECT_EQ(endingOf(setup), 128 + SIGTERM);
    EXPECT_EQ(fileContents(record()).find("end\n"), std::string::npos)
        << "the installer was still running";
    // The installer ends once released; the test's folder must outlive it.
    std::ofstream(release()) << "go";
    EXPECT_TRUE(
        waitUntil([this] { return fileContents(record()).find("end\n") != std::string::npos; }));
    EXPECT_TRUE(appDataEntries().empty());
}

// Started with hang-ups ignored (nohup), the launcher goes on through one.
TEST_F(SetupInterruption, AHangUpIgnoredByWhoeverStartedTheLauncherStaysIgnored) {
    makeReleasedCabinet();
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &previous), 0);
    const pid_t setup = startSetup({"/S"});
    sigaction(SIGHUP, &previous, nullptr);
    ASSERT_GT(setup, 0);
    ASSERT_TRUE(waitForFile(started()));
    ASSERT_EQ(kill(setup, SIGHUP), 0);
    std::ofstream(release()) << "go";
    EXPECT_EQ(endingOf(setup), 0);
    EXPECT_EQ(fileContents(record()), expectedRecord("setup-amd64.exe", {"/S"}));
    EXPECT_TRUE(appDataEntries().empty());
}

// Descriptors the launcher inherited stay with the launcher.
TEST_F(SetupInterruption, TheInstallerGetsNoneOfTheLaunchersOtherDescriptors) {
    stageInstaller("setup-amd64.exe",
                   "for fd in 5 9; do [ -e /proc/$$/fd/$fd ] && echo inherited=$fd >> \"" +
                       record() + "\"; done\n");
    makeCabinet({"setup-amd64.exe"});
    const pid_t setup = startSetup({"/S"}, {5, 9});
    ASSERT_GT(setup, 0);
    EXPECT_EQ(endingOf(setup), 0);
    EXPECT_EQ(fileContents(record()), expectedRecord("setup-amd64.exe", {"/S"}));
    EXPECT_TRUE(appDataEntries().empty());
}

}  // namespace

}  // namespace korvex::test
