/*
 * Runs the option file tool as a child process and checks its dump and build commands from
 * outside, by exit code, captured text and the files it leaves. runTool starts the tool named by
 * an environment variable; dumpBuildDump chains three such runs so that a test can compare the
 * text before and after a rebuild. Files made by the tool are also opened with OPTION_FILE, which
 * shows that the loader finds the same values the text describes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <filesystem>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "config/optionfile.h"
#include "config/optionnode.h"
#include "optionfilefixture.h"

// POSIX leaves this declaration to the program; runTool passes it on so the child inherits the
// environment.
extern char **environ;

namespace korvex::config {
namespace {

// An exit code of -1 means the tool did not run or did not exit normally, since WEXITSTATUS yields
// only 0 to 255.
struct ToolRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

std::string readText(const std::string &fileName) {
    const auto bytes = test::readWholeFile(fileName);
    return std::string(bytes.begin(), bytes.end());
}

void writeText(const std::string &fileName, const std::string &text) {
    test::writeWholeFile(fileName, std::vector<uint8_t>(text.begin(), text.end()));
}

// Runs the tool to its end with its output and errors sent to files in the folder. Each run
// overwrites those files, so their text is read into the result before returning.
ToolRun runTool(const test::TemporaryFolder &folder, std::vector<std::string> arguments) {
    const char *tool = std::getenv("KORVEX_QWC");
    EXPECT_NE(tool, nullptr) << "KORVEX_QWC names the tool under test";
    if (tool == nullptr) {
        return {};
    }
    // The tool's name must go in before the pointers are taken, because inserting moves the
    // strings. arguments is a by-value copy, which supplies the writable characters argv needs and
    // outlives the spawn.
    arguments.insert(arguments.begin(), tool);
    std::vector<char *> argv;
    for (std::string &argument : arguments) {
        argv.push_back(argument.data());
    }
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    const std::string outputFile = folder.file("tool.out");
    const std::string errorFile = folder.file("tool.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions take effect in the child only, so the test's own streams stay as they are.
    // O_TRUNC clears what an earlier run left.
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, tool, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    int status = 0;
    // Waiting comes before reading, since the files are complete only once the child has ended.
    // Death by a signal also gives the default result.
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return {};
    }
    return ToolRun{WEXITSTATUS(status), readText(outputFile), readText(errorFile)};
}

// The example the tool's README gives, so that the documented text stays buildable.
std::string readmeExample() {
    // With the variable unset or the file absent, the text comes out empty, which the calling test
    // rejects.
    const char *source = std::getenv("KORVEX_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    std::istringstream readme(
        readText(std::string(source ? source : "") + "/tools/korvex-qwc/README.md"));
    std::string line;
    std::string example;
    bool inside = false;
    while (std::getline(readme, line)) {
        if (line.starts_with("```")) {
            if (inside) {
                break;
            }
            // Only a fence reading exactly "```qwc-text" opens the example. Other fences, opening
            // or closing, leave inside false, and the first fence after the example ends the
            // search.
            inside = line == "```qwc-text";
            continue;
        }
        if (inside) {
            example += line + '\n';
        }
    }
    return example;
}

// Dumps first.qwc, builds the dump into second.qwc and dumps that: the two dumps, and
// whether every step succeeded.
struct RoundTrip {
    bool done = false;
    std::string first;
    std::string second;
};

// All three steps run even if an earlier one fails, so each reports its own error text. The caller
// must check done before trusting the comparison.
RoundTrip dumpBuildDump(const test::TemporaryFolder &folder) {
    RoundTrip trip;
    const ToolRun first = runTool(folder, {"dump", folder.file("first.qwc")});
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    writeText(folder.file("dump.txt"), first.output);
    const ToolRun build =
        runTool(folder, {"build", folder.file("dump.txt"), folder.file("second.qwc")});
    EXPECT_EQ(build.exitCode, 0) << build.errors;
    const ToolRun second = runTool(folder, {"dump", folder.file("second.qwc")});
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    trip.done = first.exitCode == 0 && build.exitCode == 0 && second.exitCode == 0;
    trip.first = first.output;
    trip.second = second.output;
    return trip;
}

TEST(QwcToolTest, DumpBuildDumpGivesTheSameText) {
    test::TemporaryFolder folder;
    // The entries cover bytes the text form has to escape: percent, quote, null and non-ASCII. The
    // explicit length 23 carries the string past its embedded null. "B\x y" follows a path under
    // "b", so the dump shows it with the first spelling.
    test::OptionFileBuilder("Preset%\"", std::make_unique<ODS_DWord>(0x80000001))
        .entry("b\\\xE9t\xE9", ODS_Bool(7))
        .entry("B\\x y", ODS_String(std::string("two\0parts \"quoted\" 100%", 23)))
        .entry("a", ODS_Unknown(std::vector<uint8_t>{}))
        .entry("a\\raw", ODS_Unknown({0x00, 0x7F, 0xFF}))
        .entry("a.flag", ODS_Bool(0))
        .entry("c\\text", ODS_String(""))
        .saveTo(folder.file("first.qwc"));

    const RoundTrip trip = dumpBuildDump(folder);
    ASSERT_TRUE(trip.done);
    EXPECT_EQ(trip.second, trip.first);

    // 0x80000001 has its top bit set, so a signed reading would print a negative number instead of
    // 2147483649.
    EXPECT_NE(trip.first.find("root \"Preset%25%22\" dword 2147483649\n"), std::string::npos)
        << trip.first;
    EXPECT_NE(trip.first.find("node \"b\\x y\" string \"two%00parts %22quoted%22 100%25\"\n"),
              std::string::npos)
        << trip.first;
    EXPECT_NE(trip.first.find("node \"b\\%E9t%E9\" bool 7\n"), std::string::npos);
    EXPECT_NE(trip.first.find("node \"a\\raw\" unknown 00 7F FF\n"), std::string::npos);

    const OPTION_FILE rebuilt(folder.file("second.qwc"));
    std::string text;
    // The lookup differs in case from both spellings used above and must still find the node.
    // getString stops at the embedded null, although the dump shows the full value.
    EXPECT_EQ(rebuilt.getString("b\\X Y", &text), ODS_TYPE_STRING);
    EXPECT_EQ(text, "two");
}

// Names the loader could mistake for separators or for the root keep their place in the tree.
TEST(QwcToolTest, EmptyNamesAndRootLikeNamesSurviveDumpAndBuild) {
    for (const char *rootName : {"ROOT", ""}) {
        test::TemporaryFolder folder;
        // Each path starts with the root's name and a separator. Adding "\\kid" then puts two
        // separators in a row, which stands for a node with an empty name that holds kid.
        const std::string root = std::string(rootName) + "\\";
        test::OptionFileBuilder(rootName, nullptr)
            .entry(root + "\\kid", ODS_DWord(1))
            .entry(root + "a\\\\deep", ODS_DWord(2))
            .entry(root + "ROOTS\\x", ODS_DWord(3))
            .entry(root + "plain", ODS_DWord(4))
            .saveTo(folder.file("first.qwc"));
        const RoundTrip trip = dumpBuildDump(folder);
        ASSERT_TRUE(trip.done);
        EXPECT_EQ(trip.second, trip.first);

        for (const char *fileName : {"first.qwc", "second.qwc"}) {
            const OPTION_FILE store(folder.file(fileName));
            uint32_t value = 0;
            EXPECT_EQ(store.getDWord(root + "\\kid", &value), ODS_TYPE_DWORD) << fileName;
            EXPECT_EQ(value, 1u);
            EXPECT_EQ(store.getDWord(root + "a\\\\deep", &value), ODS_TYPE_DWORD) << fileName;
            EXPECT_EQ(store.getDWord(root + "ROOTS\\x", &value), ODS_TYPE_DWORD) << fileName;
            EXPECT_EQ(value, 3u);
            EXPECT_EQ(store.getDWord(root + "plain", &value), ODS_TYPE_DWORD) << fileName;
            // If the empty name were dropped, kid would hang directly under the root; if ROOTS
            // were taken for the root's name, x would.
            EXPECT_EQ(store.root().child("kid"), nullptr) << fileName << trip.first;
            EXPECT_EQ(store.root().child("x"), nullptr) << fileName << trip.first;
        }
    }
}

TEST(QwcToolTest, BuildsTheReadmeExample) {
    test::TemporaryFolder folder;
    const std::string example = readmeExample();
    ASSERT_FALSE(example.empty());
    writeText(folder.file("preset.txt"), example);
    const ToolRun build =
        runTool(folder, {"build", folder.file("preset.txt"), folder.file("default.qwc")});
    ASSERT_EQ(build.exitCode, 0) << build.errors;

    const OPTION_FILE store(folder.file("default.qwc"));
    const std::string profile = "control panel\\config\\base\\calibrations\\9 Point";
    // Starting from 0xFF tells a stored 0 apart from a flag that was never written.
    uint8_t flag = 0xFF;
    uint32_t number = 0;
    std::string commandLine;
    std::vector<uint8_t> locations;
    EXPECT_EQ(store.getBool("control panel\\config\\base\\pane\\Edge Accel", &flag), ODS_TYPE_BOOL);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(store.getString("control panel\\command line", &commandLine), ODS_TYPE_STRING);
    EXPECT_EQ(commandLine, "-q 9 -i 5 -d 1");
    // The "command line" node holds a string and also has a child, so a value and children must
    // coexist on one node.
    EXPECT_EQ(store.getBool("control panel\\command line\\force", &flag), ODS_TYPE_BOOL);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(store.getDWord(profile + "\\LocCount", &number), ODS_TYPE_DWORD);
    EXPECT_EQ(number, 9u);
    EXPECT_EQ(store.getUnknown(profile + "\\Locations", &locations), ODS_TYPE_UNKNOWN);
    EXPECT_EQ(locations.size(), 9u);
}

TEST(QwcToolTest, RefusesWhatItCannotBuildAndLeavesNoFile) {
    test::TemporaryFolder folder;
    struct Case {
        std::string text;
        const char *message;
    };
    for (const Case &c : {
             Case{"root \"ROOT\" empty\nnode \"x\" dword twelve\n", "line 2"},
             Case{"node \"x\" bool true\nroot \"ROOT\" empty\n", "line 2"},
             Case{"node \"unclosed dword 1\n", "line 1"},
             Case{"version \"01\"\n", "line 1"},
             Case{"node \"x\" string \"bad %G1\"\n", "line 1"},
             Case{"node \"" + std::string(195, 'p') + "\" empty\n", "longer than 199"},
         }) {
        writeText(folder.file("bad.txt"), c.text);
        const ToolRun build =
            runTool(folder, {"build", folder.file("bad.txt"), folder.file("out.qwc")});
        EXPECT_EQ(build.exitCode, 1) << c.text;
        EXPECT_NE(build.errors.find(c.message), std::string::npos) << build.errors;
        // The folder is shared by all cases, so a file left by one would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(folder.file("out.qwc"))) << c.text;
    }
    EXPECT_EQ(runTool(folder, {"dump", folder.file("missing.qwc")}).exitCode, 1);
    // A missing argument exits with 2, apart from the 1 given for a file that cannot be read.
    EXPECT_EQ(runTool(folder, {"dump"}).exitCode, 2);
}

}  // namespace
}  // namespace korvex::config
