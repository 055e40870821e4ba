/*
 * Runs the program's entry with a given argument list inside the test process and checks what it
 * leaves behind: exit code, message boxes, the advanced view value, whether the control panel
 * opened, and silent output streams. The fixture first points the registry and the temporary,
 * runtime and program folders into a folder of its own, so the tests share no files. The rows pay
 * much attention to the order of options, since one option can end the run before later words
 * count.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "entryrunner.h"
#include "support/processstate.h"

namespace korvex::app {
namespace {

struct EntryCase {
    const char *name;
    std::vector<std::string> arguments;
    bool globalKeyExists;
    int exitCode;
    std::vector<std::string> boxes;  // "title|text"
    const char *advancedView;        // the value afterwards, or "none"
    bool controlPanel;               // the control panel opened
};

// The entry runs in this process against a private hive with no driver sockets and
// no configuration file.
class EntryRun : public ::testing::TestWithParam<EntryCase> {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QTemporaryDir folder_;
    test::EntryRunner entry_;
    // Members are built in the order of their declaration: the folder has to exist before path_,
    // and path_ before the overrides that extend it.
    const std::string path_ = folder_.path().toStdString();
    const test::EnvironmentOverride temporaryFolder_{"TMPDIR", path_.c_str()};
    const test::EnvironmentOverride registry_{"KORVEX_REGISTRY", (path_ + "/registry.reg").c_str()};
    const test::EnvironmentOverride runtimeFolder_{"KORVEX_RUNTIME_DIR", (path_ + "/run").c_str()};
    const test::EnvironmentOverride programFiles_{"KORVEX_PROGRAM_FILES",
                                                  (path_ + "/programs").c_str()};
    // Rows such as extra -v 1 expect options behind a plain word to be found, which a
    // POSIXLY_CORRECT inherited from the shell would prevent.
    const test::EnvironmentOverride posixlyCorrect_{"POSIXLY_CORRECT", nullptr};
};

TEST_P(EntryRun, EndsAsTheOptionsSay) {
    const EntryCase &testCase = GetParam();
    if (testCase.globalKeyExists) {
        ASSERT_TRUE(test::createGlobalKey());
    }

    EXPECT_EQ(entry_.run(testCase.arguments), testCase.exitCode);
    EXPECT_EQ(entry_.boxes, testCase.boxes);
    EXPECT_EQ(test::globalAdvancedView(), testCase.advancedView);
    EXPECT_EQ(entry_.controlPanelOpened, testCase.controlPanel);
    EXPECT_EQ(entry_.errors.str(), "");
    EXPECT_EQ(entry_.output.str(), "") << "only a configured command line is echoed";
}

constexpr bool kPanel = true;
constexpr bool kNoPanel = false;

// With -v 1 -z the value is written and the run ends with 0 before the unknown letter matters;
// with -z -v 1 the box appears, the run ends with 1 and nothing is written. A later -q replaces an
// earlier one, so 9 followed by 7 opens the panel after all. Values 0 and 1 of -v end the run,
// while 2 writes nothing and goes on to the panel.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryRun,
    ::testing::Values(
        EntryCase{"AdvancedViewOn", {"-v", "1"}, true, 0, {}, "1", kNoPanel},
        EntryCase{"AdvancedViewOff", {"-V", "0"}, true, 0, {}, "0", kNoPanel},
        EntryCase{"AdvancedViewNeedsTheKey", {"-v", "1"}, false, 0, {}, "none", kNoPanel},
        EntryCase{"AdvancedViewTwoOpensPanel", {"-v", "2"}, true, 0, {}, "none", kPanel},
        EntryCase{"WordBeforeOneShotShowsNoBox", {"extra", "-v", "1"}, true, 0, {}, "1", kNoPanel},
        EntryCase{"OneShotBeforeError", {"-v", "1", "-z"}, true, 0, {}, "1", kNoPanel},
        EntryCase{"ErrorBeforeOneShot",
                  {"-z", "-v", "1"},
                  true,
                  1,
                  {"|Unknown option `-z'.\n"},
                  "none",
                  kNoPanel},
        EntryCase{"MissingArgument",
                  {"-q", "4", "-a"},
                  true,
                  1,
                  {"|Unknown option `-a'.\n"},
                  "none",
                  kNoPanel},
        EntryCase{"MissingCount",
                  {"-q"},
                  true,
                  1,
                  {"|Option -q requires an argument.\n"},
                  "none",
                  kNoPanel},
        EntryCase{"LeftOverWords",
                  {"extra", "-q", "7", "more"},
                  true,
                  0,
                  {"unsupported option|extra", "unsupported option|more"},
                  "none",
                  kPanel},
        // The calibration window opens instead of the control panel and, left
        // alone, ends with its time-out.
        EntryCase{"CalibrationRequested", {"-q", "9", "-i", "5"}, true, 0, {}, "none", kNoPanel},
        EntryCase{"CalibrationWithdrawn", {"-q", "9", "-q", "7"}, true, 0, {}, "none", kPanel}),
    [](const ::testing::TestParamInfo<EntryCase> &parameter) { return parameter.param.name; });

// This test uses the parameterised fixture without a parameter, so GetParam must not be called in
// it.
TEST_F(EntryRun, RunsAgainAfterAnEarlierRunReleasedTheInstance) {
    // A second instance would end before the control panel opened.
    EXPECT_EQ(entry_.run({"-v", "2"}), 0);
    EXPECT_TRUE(entry_.controlPanelOpened);
    EXPECT_EQ(entry_.run({"-v", "2"}), 0);
    EXPECT_TRUE(entry_.controlPanelOpened);
}

}  // namespace
}  // namespace korvex::app
