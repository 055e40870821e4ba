/*
 * Runs the setup launcher as a child process on cabinets made for each case, and judges it by what
 * it leaves behind. The staged installers are scripts that write to the file at record(), so that
 * file tells which installer ran and with which words, and its absence tells that none did. The
 * launcher exits with 0 in every case here, even when it runs nothing, so the exit code alone
 * proves little. Most tests also check that the application-data folder, where the installer is
 * put to run, is empty again afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "launcher/setuplauncherfixture.h"
#include "support/filecontents.h"

namespace korvex::test {

namespace {

namespace fs = std::filesystem;

TEST_F(SetupLauncher, RunsTheSixtyFourBitInstallerFromTheLauncherFolderAndRemovesIt) {
    makeCabinet({"setup-x86.exe", "setup-amd64.exe", "readme.txt"}, true);
    // Words that suffer if they pass through a shell or are split again: one with a space, a
    // command substitution that would create the file pwned, and an empty one at the end.
    const std::vector<std::string> words = {"/S", "/v", "two words", "$(touch pwned)", ""};
    const ProgramRun setup = runSetup(words);
    EXPECT_EQ(setup.exitCode, 0);
    EXPECT_EQ(fileContents(record()), expectedRecord("setup-amd64.exe", words));
    EXPECT_TRUE(appDataEntries().empty());
    EXPECT_FALSE(fs::exists(folder_.file("pwned")));
}

TEST_F(SetupLauncher, ChoosesTheThirtyTwoBitInstallerOnAThirtyTwoBitKernel) {
    // Tries the 32-bit personality on a harmless program first, so that a machine without it skips
    // the test instead of failing it.
    if (runProgram("setarch", {"i686", "true"}, folder_.path()).exitCode != 0) {
        GTEST_SKIP() << "this machine cannot run programs with a 32-bit personality";
    }
    makeCabinet({"setup-amd64.exe", "setup-x86.exe"});
    // The launcher is started through setarch, which makes uname report a 32-bit machine; the
    // cabinet offers both installers, so the choice is the launcher's.
    const ProgramRun setup = runSetup({"-q"}, {"setarch", "i686"});
    EXPECT_EQ(setup.exitCode, 0);
    EXPECT_EQ(fileContents(record()), expectedRecord("setup-x86.exe", {"-q"}));
    EXPECT_TRUE(appDataEntries().empty());
}

// The installer's command line has room for 199 characters: the words with one
// space between each two, empty words included.
TEST_F(SetupLauncher, HandsOnWordsOfUpTo199Characters) {
    makeCabinet({"setup-amd64.exe"});
    struct Case {
        std::vector<std::string> words;
        bool fits;
    };
    // The cases come in pairs around the limit: 100 + 1 + 98 is 199 and fits, 100 + 1 + 99 is 200
    // and does not. An empty word still costs its space: "" and 198 characters make 199, and two
    // empty words leave room for 197.
    const std::vector<Case> cases = {
        {{std::string(100, 'a'), std::string(98, 'b')}, true},
        {{std::string(100, 'a'), std::string(99, 'b')}, false},
        {{"", std::string(198, 'c')}, true},
        {{"", std::string(199, 'c')}, false},
        {{"", "", std::string(197, 'd')}, true},
        {{"", "", std::string(198, 'd')}, false},
        {{std::string(199, 'e')}, true},
    };
    for (const Case &test : cases) {
        // The number of words and the length of the last one together identify the case in a
        // failure message.
        SCOPED_TRACE(test.words.size());
        SCOPED_TRACE(test.words.back().size());
        // A record from the case before would pass for one of this run. Removing a file that is
        // not there is no error.
        fs::remove(record());
        const ProgramRun setup = runSetup(test.words);
        EXPECT_EQ(setup.exitCode, 0);
        if (test.fits) {
            EXPECT_EQ(fileContents(record()), expectedRecord("setup-amd64.exe", test.words));
        } else {
            EXPECT_NE(setup.errors.find("longer than 199 characters"), std::string::npos);
            EXPECT_FALSE(fs::exists(record()));
        }
        EXPECT_TRUE(appDataEntries().empty());
    }
}

// Several entries carry the installer's name (in different folders of the cabinet):
// as if each were extracted over the one before, the last one runs.
TEST_F(SetupLauncher, RunsTheLastOfSeveralEntriesWithTheInstallersName) {
    // Both entries end in the same file name, so the line each script writes is what tells them
    // apart.
    stageInstaller("first/setup-amd64.exe", "echo entry=first >> \"" + record() + "\"\n");
    stageInstaller("last/setup-amd64.exe", "echo entry=last >> \"" + record() + "\"\n");
    makeCabinet({"first/setup-amd64.exe", "last/setup-amd64.exe"});
    EXPECT_EQ(runSetup({}).exitCode, 0);
    const std::string recorded = fileContents(record());
    EXPECT_NE(recorded.find("entry=last\n"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("entry=first"), std::string::npos) << recorded;
    EXPECT_TRUE(appDataEntries().empty());
}

// What stands at a path, read without following a link or opening a FIFO.
std::string whatIsAt(const std::string &path) {
    // lstat describes a link itself, not its target. The contents are read only for a regular
    // file, since opening a FIFO with no writer would block the test.
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        return "nothing";
    }
    if (S_ISLNK(status.st_mode)) {
        return "link to " + fs::read_symlink(path).string();
    }
    const std::string kind = S_ISREG(status.st_mode)    ? "file " + fileContents(path)
                             : S_ISDIR(status.st_mode)  ? std::string("folder")
                             : S_ISFIFO(status.st_mode) ? std::string("fifo")
                                                        : std::string("other");
    // The mode is written in decimal, so 0500 appears as 320. With the owner and the link count in
    // the text, comparing it before and after a run also shows a chmod, a chown or a lost hard
    // link.
    return kind + " mode " + std::to_string(status.st_mode & 07777) + " owner " +
           std::to_string(status.st_uid) + " links " + std::to_string(status.st_nlink);
}

// A file at the installer's path with the modes the launcher's own installer has.
void plantInstallerLike(const std::string &path, const std::string &record, fs::perms mode) {
    // If the planted script is ever run, it creates the record file, which the test checks for.
    // The mode is set after writing, because an ordinary user could not open a file of mode 0500
    // to write it.
    std::ofstream(path) << "#!/bin/sh\necho planted > " << record << "\n";
    fs::permissions(path, mode);
}

// Each case leaves the launcher nothing it may run; it must run nothing and change
// nothing but what the case itself put there.
TEST_F(SetupLauncher, RunsNothingWithoutItsOwnFreshInstaller) {
    struct Case {
        const char *name;
        std::function<void()> prepare;
        // Listed in sorted order, because the names found are sorted before they are compared.
        std::vector<std::string> leftInAppData;
    };
    const std::string victim = folder_.file("victim");
    // The local copy hides the member function of the same name, hence the this->; the lambdas
    // below capture the copy by reference.
    const std::string installerPath = this->installerPath();
    const auto readOnlyByOwner = fs::perms::owner_read | fs::perms::owner_exec;
    const std::vector<Case> cases = {
        {"only the 32-bit installer", [&] { makeCabinet({"setup-x86.exe"}); }, {}},
        {"a name in other case", [&] { makeCabinet({"Setup-amd64.exe"}); }, {}},
        {"no cabinet", [] {}, {}},
        {"a truncated cabinet",
         [&] {
             makeCabinet({"setup-amd64.exe"}, true);
             fs::resize_file(cabinet(), fs::file_size(cabinet()) - 40);
         },
         {}},
        {"not a cabinet at all", [&] { std::ofstream(cabinet()) << "MSCF? no."; }, {}},
        {"a FIFO as the cabinet", [&] { ASSERT_EQ(mkfifo(cabinet().c_str(), 0600), 0); }, {}},
        {"a folder as the cabinet", [&] { fs::create_directory(cabinet()); }, {}},
        {"a planted link at the installer's path",
         [&] {
             makeCabinet({"setup-amd64.exe"});
             std::ofstream(victim) << "victim";
             // The link leads to a file outside the folder, so writing through it would show as a
             // change in victim.
             fs::create_symlink(victim, installerPath);
         },
         {"setup-amd64.exe"}},
        {"a file someone else put there",
         [&] {
             makeCabinet({"setup-amd64.exe"});
             std::ofstream(installerPath) << "#!/bin/sh\necho planted > " << record() << "\n";
             // Mode 0777 is neither of the two modes, 0500 and 0700, by which a leftover of the
             // launcher's own is recognised.
             fs::permissions(installerPath, fs::perms::all);
         },
         {"setup-amd64.exe"}},
        {"a folder at the installer's path",
         [&] {
             makeCabinet({"setup-amd64.exe"});
             fs::create_directory(installerPath);
         },
         {"setup-amd64.exe"}},
        {"a FIFO at the installer's path",
         [&] {
             makeCabinet({"setup-amd64.exe"});
             // The mode is the one a leftover installer may have, so only the file type sets this
             // one apart.
             ASSERT_EQ(mkfifo(installerPath.c_str(), 0500), 0);
         },
         {"setup-amd64.exe"}},
        {"a file like the installer with a second name",
         [&] {
             makeCabinet({"setup-amd64.exe"});
             plantInstallerLike(installerPath, record(), readOnlyByOwner);
             // The mode and the owner are those of a real leftover; the link count of 2 is the
             // only difference.
             fs::create_hard_link(installerPath, appData() + "/second-name");
         },
         {"second-name", "setup-amd64.exe"}},
        {"a file like the installer of another owner",
         [&] {
             makeCabinet({"setup-amd64.exe"});
             plantInstallerLike(installerPath, record(), readOnlyByOwner);
             // Only root can give a file away. Otherwise the file gets mode 0740, which is not one
             // of a leftover's modes either.
             if (geteuid() == 0) {
                 ASSERT_EQ(chown(installerPath.c_str(), 65534, 65534), 0);
             } else {
                 // Without root no other owner can be made; a planted file stands in.
                 fs::permissions(installerPath, fs::perms::owner_all | fs::perms::group_read);
             }
         },
         {"setup-amd64.exe"}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // The case before may have left a file, a FIFO or a folder here, or nothing; remove_all
        // copes with each of them, and removes a link without touching its target.
        fs::remove_all(cabinet());
        for (const auto &entry : fs::directory_iterator(appData())) {
            fs::remove_all(entry.path());
        }
        std::ofstream(victim) << "victim";
        test.prepare();
        // Taken after the case is prepared and before the launcher runs. Where nothing was planted
        // this is "nothing", so the comparison at the end also shows that no installer was left.
        const std::string before = whatIsAt(installerPath);

        const ProgramRun setup = runSetup({"/S"});
        EXPECT_EQ(setup.exitCode, 0);
        EXPECT_FALSE(fs::exists(record()));
        std::vector<std::string> left = appDataEntries();
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, test.leftInAppData);
        EXPECT_EQ(fileContents(victim), "victim");
        EXPECT_EQ(whatIsAt(installerPath), before);
    }
}

// An installer a killed launcher could not delete (still being written, or
// complete) is recognised and cleared away, and the run goes on.
TEST_F(SetupLauncher, RemovesTheInstallerAnInterruptedRunLeftBehind) {
    makeCabinet({"setup-amd64.exe"});
    // Modes 0500 and 0700, shown as 320 and 448 in the trace. The content is no working installer,
    // so the leftover has to be recognised without it.
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::owner_exec, fs::perms::owner_all}) {
        SCOPED_TRACE(static_cast<int>(mode));
        fs::remove(record());
        std::ofstream(installerPath()) << "half an installer";
        fs::permissions(installerPath(), mode);
        const ProgramRun setup = runSetup({"/S"});
        EXPECT_EQ(setup.exitCode, 0);
        EXPECT_NE(setup.errors.find("left behind by an interrupted run"), std::string::npos)
            << setup.errors;
        // The record shows that the installer from the cabinet ran, not the half one that lay at
        // its path.
        EXPECT_EQ(fileContents(record()), expectedRecord("setup-amd64.exe", {"/S"}));
        EXPECT_TRUE(appDataEntries().empty());
    }
}

TEST_F(SetupLauncher, SaysSoWhenTheCommonApplicationDataFolderIsMissing) {
    makeCabinet({"setup-amd64.exe"});
    // fs::remove deletes a folder only when it is empty, as this one is before the first run.
    fs::remove(appData());
    const ProgramRun setup = runSetup({});
    EXPECT_EQ(setup.exitCode, 0);
    // The whole error output is compared, so no further message may come with this one.
    EXPECT_EQ(setup.errors, "Common Application folder not found.\n");
    EXPECT_FALSE(fs::exists(record()));
}

}  // namespace

}  // namespace korvex::test
