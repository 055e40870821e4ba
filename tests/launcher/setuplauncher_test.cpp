/*
 * Runs the built setup launcher as a separate process in a temporary folder and checks which
 * installer it started from the cabinet, how it started it and what it left behind. The installers
 * are shell scripts packed with gcab; the one that runs writes a record file, which is compared
 * with the text expectedRecord builds. No record means that no installer ran. The tests expect
 * exit code 0 even when the launcher refuses to run anything, so the record and the error output
 * tell success from failure. A test that wants an installer to run has to call makeCabinet before
 * runSetup.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/filecontents.h"
#include "support/programrun.h"
#include "support/temporaryfolder.h"

namespace korvex::test {

namespace {

namespace fs = std::filesystem;

// A launcher folder whose path holds "setup" before the launcher's own name, the
// cabinet beside it, a private common application-data folder, and installers that
// record how they were run.
class SetupLauncher : public ::testing::Test {
protected:
    // The folders come first because copy_file does not create them. It carries over the file's
    // permissions, so the copied launcher can be executed.
    void SetUp() override {
        fs::create_directories(launcherFolder());
        fs::create_directories(appData());
        fs::create_directories(staging());
        fs::copy_file(KORVEX_SETUP, launcherFolder() + "/setup");
    }

    std::string launcherFolder() const { return folder_.file("home/setupadmin/suite"); }
    std::string appData() const { return folder_.file("appdata"); }
    std::string staging() const { return folder_.file("staging"); }
    // Lies outside appdata, so a record never shows up in appDataEntries.
    std::string record() const { return folder_.file("record.txt"); }
    std::string cabinet() const { return launcherFolder() + "/korvex.cab"; }

    // An installer that writes where it ran, its own mode and its words, then ends a
    // moment later with a last line, so a launcher that does not wait is caught.
    void stageInstaller(const std::string &name) const {
        // The first line lets the system run the script whatever its name ends in. The grouped
        // part starts the record afresh, and quoting "$@" keeps empty words and words with spaces
        // whole, one line each.
        std::ofstream script(staging() + "/" + name);
        script << "#!/bin/sh\n"
               << "{ echo \"installer=" << name << "\"; echo \"folder=$(pwd)\";\n"
               << "  echo \"mode=$(stat -L -c %a \"$0\")\";\n"
               << "  for word in \"$@\"; do echo \"word=$word\"; done; } > \"" << record() << "\"\n"
               << "sleep 0.3\n"
               << "echo end >> \"" << record() << "\"\n";
    }

    void makeCabinet(const std::vector<std::string> &names, bool compressed = false) const {
        for (const std::string &name : names) {
            stageInstaller(name);
        }
        // gcab runs in the staging folder, so the bare installer names are found there, while the
        // cabinet is given by its full path.
        std::vector<std::string> words = {compressed ? "-cz" : "-c", cabinet()};
        words.insert(words.end(), names.begin(), names.end());
        const ProgramRun gcab = runProgram("gcab", words, staging());
        ASSERT_EQ(gcab.exitCode, 0) << gcab.errors;
    }

    // `through` names a program (and its words) that runs the launcher for us.
    ProgramRun runSetup(const std::vector<std::string> &words,
                        std::vector<std::string> through = {}) const {
        // The launcher follows the words of `through`, and the first word of the joined list is
        // the program. With through {"setarch", "i686"} and words {"-q"}, setarch is run with
        // i686, the launcher's path and -q. The run starts in folder_, not in the launcher's
        // folder, so the folder line of the record matches only if the launcher sets the folder
        // itself.
        through.push_back(launcherFolder() + "/setup");
        through.insert(through.end(), words.begin(), words.end());
        const std::string program = through.front();
        return runProgram(program, std::vector<std::string>(through.begin() + 1, through.end()),
                          folder_.path(), {{"KORVEX_COMMON_APPDATA", appData()}});
    }

    // A directory is listed in no fixed order, so compare the result with at most one name, or
    // sort it first.
    std::vector<std::string> appDataEntries() const {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(appData())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // What a run of the named installer with the words records.
    std::string expectedRecord(const std::string &name,
                               const std::vector<std::string> &words) const {
        // Mode 500 lets the owner read and execute, and nobody write. The last line is written 0.3
        // seconds after the others, so the text matches only if the launcher waited.
        std::string text = "installer=" + name + "\nfolder=" + launcherFolder() + "\nmode=500\n";
        for (const std::string &word : words) {
            text += "word=" + word + "\n";
        }
        return text + "end\n";
    }

    TemporaryFolder folder_;
};

TEST_F(SetupLauncher, RunsTheSixtyFourBitInstallerFromTheLauncherFolderAndRemovesIt) {
    makeCabinet({"setup-x86.exe", "setup-amd64.exe", "readme.txt"}, true);
    // A launcher that pasted these words into a shell command would split the third, run the
    // fourth and lose the empty one; the record shows each word as it arrived.
    const std::vector<std::string> words = {"/S", "/v", "two words", "$(touch pwned)", ""};
    const ProgramRun setup = runSetup(words);
    EXPECT_EQ(setup.exitCode, 0);
    EXPECT_EQ(fileContents(record()), expectedRecord("setup-amd64.exe", words));
    EXPECT_TRUE(appDataEntries().empty());
    EXPECT_FALSE(fs::exists(folder_.file("pwned")));
}

TEST_F(SetupLauncher, ChoosesTheThirtyTwoBitInstallerOnAThirtyTwoBitKernel) {
    // setarch makes the system report a 32-bit machine to the program it starts. Trying it on
    // `true` first tells a machine that refuses this from a launcher that fails.
    if (runProgram("setarch", {"i686", "true"}, folder_.path()).exitCode != 0) {
        GTEST_SKIP() << "this machine cannot run programs with a 32-bit personality";
    }
    // The 64-bit installer is packed first here and second in the test above, so a choice by
    // position would not pass both.
    makeCabinet({"setup-amd64.exe", "setup-x86.exe"});
    const ProgramRun setup = runSetup({"-q"}, {"setarch", "i686"});
    EXPECT_EQ(setup.exitCode, 0);
    EXPECT_EQ(fileContents(record()), expectedRecord("setup-x86.exe", {"-q"}));
    EXPECT_TRUE(appDataEntries().empty());
}

TEST_F(SetupLauncher, HandsOnWordsOfUpTo199Characters) {
    makeCabinet({"setup-amd64.exe"});
    // The gap between words counts: 100 + 1 + 98 is 199 and fits, while 100 + 1 + 99 below is 200
    // and is refused.
    const std::vector<std::string> fits = {std::string(100, 'a'), std::string(98, 'b')};
    EXPECT_EQ(runSetup(fits).exitCode, 0);
    EXPECT_EQ(fileContents(record()), expectedRecord("setup-amd64.exe", fits));

    // Without this the record of the first run would still be there and hide whether the second
    // run started anything.
    fs::remove(record());
    const ProgramRun tooLong = runSetup({std::string(100, 'a'), std::string(99, 'b')});
    EXPECT_EQ(tooLong.exitCode, 0);
    EXPECT_NE(tooLong.errors.find("longer than 199 characters"), std::string::npos);
    EXPECT_FALSE(fs::exists(record()));
    EXPECT_TRUE(appDataEntries().empty());
}

// A link's target, or a file's contents.
std::string whatIsAt(const std::string &path) {
    // is_symlink looks at the link itself, so a link replaced by a plain file with the same
    // contents still gives a different text.
    return fs::is_symlink(path) ? "link to " + fs::read_symlink(path).string() : fileContents(path);
}

// Each case leaves the launcher nothing it may run; it must run nothing and change
// nothing but what the case itself put there.
TEST_F(SetupLauncher, RunsNothingWithoutItsOwnFreshInstaller) {
    // `prepare` runs after the leftovers of the case before are cleared, and leftInAppData lists
    // what the case itself plants there.
    struct Case {
        const char *name;
        std::function<void()> prepare;
        std::vector<std::string> leftInAppData;
    };
    const std::string victim = folder_.file("victim");
    const std::string installerPath = appData() + "/setup-amd64.exe";
    // The text "MSCF" is the signature that a cabinet begins with, so the file that is no cabinet
    // gets past a look at its first four bytes.
    const std::vector<Case> cases = {
        {"only the 32-bit installer", [&] { makeCabinet({"setup-x86.exe"}); }, {}},
        {"a name in other case", [&] { makeCabinet({"Setup-amd64.exe"}); }, {}},
        {"no cabinet", [] {}, {}},
        {"a truncated cabinet",
         [&] {
             // The cut is made at the end, so the start of the cabinet still looks right and the
             // damage lies further in.
             makeCabinet({"setup-amd64.exe"}, true);
             fs::resize_file(cabinet(), fs::file_size(cabinet()) - 40);
         },
         {}},
        {"not a cabinet at all", [&] { std::ofstream(cabinet()) << "MSCF? no."; }, {}},
        {"a planted link at the installer's path",
         [&] {
             // If the launcher wrote through the link, the installer would replace the victim's
             // text, which is checked after the run.
             makeCabinet({"setup-amd64.exe"});
             std::ofstream(victim) << "victim";
             fs::create_symlink(victim, installerPath);
         },
         {"setup-amd64.exe"}},
        {"a file someone else put there",
         [&] {
             // The planted script writes to the same record as a real installer, so running it
             // makes the record check fail.
             makeCabinet({"setup-amd64.exe"});
             std::ofstream(installerPath) << "#!/bin/sh\necho planted > " << record() << "\n";
             fs::permissions(installerPath, fs::perms::all);
         },
         {"setup-amd64.exe"}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one folder. Removing a file that is not there is no error, and removing
        // a link leaves its target alone, so these lines work after each case and before the
        // first.
        fs::remove(cabinet());
        fs::remove(installerPath);
        std::ofstream(victim) << "victim";
        test.prepare();
        // Taken after `prepare`, so that it describes what the case planted.
        const std::string before = whatIsAt(installerPath);

        const ProgramRun setup = runSetup({"/S"});
        EXPECT_EQ(setup.exitCode, 0);
        EXPECT_FALSE(fs::exists(record()));
        EXPECT_EQ(appDataEntries(), test.leftInAppData);
        EXPECT_EQ(fileContents(victim), "victim");
        EXPECT_EQ(whatIsAt(installerPath), before);
    }
}

TEST_F(SetupLauncher, SaysSoWhenTheCommonApplicationDataFolderIsMissing) {
    makeCabinet({"setup-amd64.exe"});
    // remove deletes a folder only when it is empty, which holds because no launcher has run yet.
    // The environment variable still names the missing folder.
    fs::remove(appData());
    const ProgramRun setup = runSetup({});
    EXPECT_EQ(setup.exitCode, 0);
    EXPECT_EQ(setup.errors, "Common Application folder not found.\n");
    EXPECT_FALSE(fs::exists(record()));
}

}  // namespace

}  // namespace korvex::test
