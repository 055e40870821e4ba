#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "coinstaller/launchsequencefixture.h"

namespace korvex::test {

namespace {

TEST_F(LaunchSequence, FirstInstallationDefersTheWholeSequenceToTheFinishInstallAction) {
    // A descriptor device installation leaves open for its children must not reach
    // the programs the co-installer starts.
    const int leaked = open("/dev/null", O_RDONLY);
    // Opened without O_CLOEXEC, so the descriptor survives into the host; expectWholeSequence then
    // requires that each program counted 0 inherited ones. A failed open would make that check
    // meaningless.
    ASSERT_GE(leaked, 0);
    const ProgramRun host = runHost();
    close(leaked);
    ASSERT_EQ(host.exitCode, 0) << host.errors;
    EXPECT_EQ(installationCalls(host.output), kFirstInstallation);
    expectWholeSequence(records(6), true);
    EXPECT_EQ(globalValue("CoInstallerDetectedWinXP"), std::nullopt);

    // The registry work is traced, the marker's write last.
    const std::vector<std::string> lines = linesOf(host.output);
    // The path has 40 characters, and the traced size is one more.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "QWRegistry::OpenKey: path: SOFTWARE\\Quillmoor\\CurrentVersion\\Global "
                        "size 41"),
              lines.end());
    const std::vector<std::string> markerWrite = {
        "QWRegistry::WriteDataValue: REG_DWORD",
        "QWRegistry::WriteDWORDValue: create key SOFTWARE\\Quillmoor\\CurrentVersion\\Global",
        "QWRegistry::WriteDWORDValue: setting CoInstallAppsLaunched to 1",
        "QWRegistry::WriteDWORDValue: return 0x00", "DIF_FINISHINSTALL_ACTION (0x2A): 0x00000000"};
    ASSERT_GE(lines.size(), markerWrite.size());
    // The size check above keeps this iterator from pointing before the first line.
    const auto tail = lines.end() - static_cast<std::ptrdiff_t>(markerWrite.size());
    EXPECT_EQ(std::vector<std::string>(tail, lines.end()), markerWrite);
}

TEST_F(LaunchSequence, AnOlderPlatformMarksItselfAndRunsTheSequenceAtOnce) {
    const ProgramRun host = runHost({{"KORVEX_PLATFORM_VERSION", "5.1"}});
    ASSERT_EQ(host.exitCode, 0) << host.errors;
    // The last call, DIF_FINISHINSTALL_ACTION, is left out of the expected list, since here the
    // sequence does not wait for it.
    EXPECT_EQ(installationCalls(host.output),
              std::vector<std::string>(kFirstInstallation.begin(), kFirstInstallation.end() - 1));
    expectWholeSequence(records(6), true);
    EXPECT_EQ(globalValue("CoInstallerDetectedWinXP"), 1u);
}

TEST_F(LaunchSequence, RunsOncePerMachine) {
    // The marker is in the hive before the host runs, so the calls stay the same but no program
    // may start.
    seedHive(runKeyWithTrayEntry() +
             "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor\\CurrentVersion\\Global]\n"
             "\"CoInstallAppsLaunched\"=dword:00000001\n");
    const ProgramRun host = runHost();
    ASSERT_EQ(host.exitCode, 0) << host.errors;
    EXPECT_EQ(installationCalls(host.output), kFirstInstallation);
    // records(0) returns after one read, so without this pause a program that records late would
    // go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(records(0).empty());
}

// Two controllers plugged in together: two co-installers run side by side, and
// the sequence still runs once.
TEST_F(LaunchSequence, RunsOncePerMachineWhenTwoInstallationsRunTogether) {
    seedHive(runKeyWithTrayEntry());
    auto first = std::async(std::launch::async, [this] { return runHost(); });
    auto second = std::async(std::launch::async, [this] { return runHost(); });
    for (auto *host : {&first, &second}) {
        const ProgramRun run = host->get();
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(installationCalls(run.output), kFirstInstallation);
    }
    records(6);
    // Programs started without waiting by a second sequence would show up by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    expectWholeSequence(records(6), true);
    EXPECT_EQ(globalValue("CoInstallAppsLaunched"), 1u);
}

// Something planted where the machine-wide lock belongs (a FIFO would block the
// open): nothing starts and nothing is marked, so a later installation tries again.
TEST_F(LaunchSequence, AnUnusableLockLeavesTheSequenceForLater) {
    seedHive(runKeyWithTrayEntry());
    const std::string lock = folder_.file("registry.reg.launch.lock");
    ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0);
    const ProgramRun host = runHost();
    ASSERT_EQ(host.exitCode, 0) << host.errors;
    EXPECT_EQ(installationCalls(host.output), kFirstInstallation);
    EXPECT_NE(host.output.find("cannot use the lock " + lock), std::string::npos) << host.output;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(records(0).empty());
    EXPECT_EQ(globalValue("CoInstallAppsLaunched"), std::nullopt);
}

// Without the service program or the tray application, or with something of their
// name that is no program, nothing starts.
TEST_F(LaunchSequence, WithoutTheServiceOrTheTrayProgramNothingStarts) {
    namespace fs = std::filesystem;
    const std::vector<std::pair<const char *, std::function<void(const std::string &)>>> stands = {
        {"nothing", [](const std::string &) {}},
        {"a folder", [](const std::string &path) { fs::create_directory(path); }},
        {"a FIFO", [](const std::string &path) { ASSERT_EQ(mkfifo(path.c_str(), 0755), 0); }},
    };
    for (const char *missing : {"korvexService", "sentrel"}) {
        for (const auto &[what, plant] : stands) {
            SCOPED_TRACE(std::string(missing) + " is " + what);
            const std::string program = suiteFolder() + "/" + missing;
            fs::rename(program, folder_.file("aside"));
            plant(program);
            const ProgramRun host = runHost();
            ASSERT_EQ(host.exitCode, 0) << host.errors;
            EXPECT_EQ(installationCalls(host.output), kFirstInstallation);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_TRUE(records(0).empty());
            // Not marked, so the next installation tries again.
            EXPECT_EQ(globalValue("CoInstallAppsLaunched"), std::nullopt);
            fs::remove_all(program);
            fs::rename(folder_.file("aside"), program);
        }
    }
}

}  // namespace

}  // namespace korvex::test
