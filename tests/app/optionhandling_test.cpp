/*
 * Checks command-line handling from the raw words to the state or outcome they produce. runOptions
 * parses all words first and then applies the options in order, stopping at the first outcome that
 * is not Continue, so the tests see both the collected state and what ended the run. Calibration,
 * inset and display options gather state, while one-shot options and errors end the run. The last
 * test covers the number reading on its own.
 */
#include "app/optionhandling.h"

#include <gtest/gtest.h>

#include "app/decimalvalue.h"

namespace korvex::app {
namespace {

// Each run starts with a fresh state, so tests do not affect one another.
struct OptionRun {
    CommandLineState state;
    OptionOutcome outcome;  // the first outcome that ends the run, else Continue
    int displayRefreshes = 0;
};

// Parses and applies the options until one ends the run, as the entry does.
OptionRun runOptions(const std::vector<std::string> &arguments,
                     const std::vector<std::string> &displayNames = {"DISPLAY1", "DISPLAY2"}) {
    std::vector<std::string> words{"velmora"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const ParseResult parsed =
        parseOptions(words, kOptionString, [](const std::string &) { return std::nullopt; });
    OptionRun run;
    // Counts its calls in run, so a test can tell how often the display list was asked for.
    const DisplayRefresh refresh = [&run, &displayNames] {
        ++run.displayRefreshes;
        return displayNames;
    };
    // Parsing errors arrive here as options too, in their place in the line. That is why a
    // one-shot option ahead of a bad one still acts.
    for (const ParsedOption &option : parsed.options) {
        run.outcome = applyOption(option, run.state, refresh);
        if (run.outcome.kind != OptionOutcome::Kind::Continue) {
            break;
        }
    }
    return run;
}

// pointCount is compared only when a request is expected; the 0 in the other rows is a filler.
struct CalibrationCase {
    const char *name;
    std::vector<std::string> arguments;
    bool calibrationRequested;
    int pointCount;
};

class CalibrationRequestTable : public ::testing::TestWithParam<CalibrationCase> {};

TEST_P(CalibrationRequestTable, AcceptsOnlyKnownPointCounts) {
    const OptionRun run = runOptions(GetParam().arguments);
    EXPECT_EQ(run.outcome.kind, OptionOutcome::Kind::Continue);
    EXPECT_EQ(run.state.calibrationRequested, GetParam().calibrationRequested);
    if (GetParam().calibrationRequested) {
        EXPECT_EQ(run.state.pointCount, GetParam().pointCount);
    }
}

// The last -q decides: 9 then 7 leaves no request, 9 then 25 leaves 25. In the final row -q passes
// over -d and takes 2, which is not an accepted count; had it taken 4, there would be a request.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrationRequestTable,
    ::testing::Values(CalibrationCase{"Seven", {"-q", "7"}, false, 0},
                      CalibrationCase{"Nine", {"-q", "9"}, true, 9},
                      CalibrationCase{"EachAccepted4", {"-q", "4"}, true, 4},
                      CalibrationCase{"EachAccepted5", {"-q5"}, true, 5},
                      CalibrationCase{"EachAccepted25", {"-q", "25"}, true, 25},
                      CalibrationCase{"EachAccepted28", {"-q", "28"}, true, 28},
                      CalibrationCase{"UpperCase", {"-Q", "9"}, true, 9},
                      CalibrationCase{"LaterValueWithdraws", {"-q", "9", "-q", "7"}, false, 0},
                      CalibrationCase{"LaterValueReplaces", {"-q", "9", "-q", "25"}, true, 25},
                      CalibrationCase{"UnreadableWithdraws", {"-q", "9", "-q", "x"}, false, 0},
                      CalibrationCase{"TrailingJunkIgnored", {"-q", " 9pt"}, true, 9},
                      CalibrationCase{"TakesNextPlainWord", {"-q", "-d", "2", "4"}, false, 0}),
    [](const ::testing::TestParamInfo<CalibrationCase> &parameter) {
        // GoogleTest needs these names to be unique and made of letters, digits and underscores.
        return parameter.param.name;
    });

TEST(OptionHandling, InsetOutsideZeroToTwentyClearsTheGivenFlag) {
    struct Case {
        std::vector<std::string> arguments;
        bool insetGiven;
        int inset;
    };
    // Both ends of the range count as valid. A bad later value withdraws an earlier good one, as 5
    // followed by -1 shows. The -1 is joined to its option because as a separate word it would not
    // be taken as the argument.
    const Case cases[] = {
        {{"-i", "0"}, true, 0},          {{"-i", "20"}, true, 20},
        {{"-I", "5"}, true, 5},          {{"-i", "21"}, false, -1},
        {{"-i", "5", "-i-1"}, false, 5}, {{"-i", "5", "-i", "x"}, false, 5},
    };
    for (const Case &testCase : cases) {
        const OptionRun run = runOptions(testCase.arguments);
        EXPECT_EQ(run.state.insetGiven, testCase.insetGiven) << testCase.arguments[1];
        // After a rejected value only the flag matters, so the inset listed in those rows is not
        // compared.
        if (testCase.insetGiven) {
            EXPECT_EQ(run.state.inset, testCase.inset);
        }
    }
}

TEST(OptionHandling, DisplayNumberPicksFirstNameEndingInThatDigit) {
    // DISPLAY12 also ends in 2, but DISPLAY2 comes first, so 2 gives index 1. The number must be a
    // single digit: 12 finds nothing although a name ends in it. An empty name is passed over.
    const std::vector<std::string> names{"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2", "\\\\.\\DISPLAY12"};
    EXPECT_EQ(findDisplayByNumber(names, 2), 1);
    EXPECT_EQ(findDisplayByNumber(names, 1), 0);
    EXPECT_EQ(findDisplayByNumber(names, 5), -1);
    EXPECT_EQ(findDisplayByNumber(names, 12), -1);
    EXPECT_EQ(findDisplayByNumber(names, -2), -1);
    EXPECT_EQ(findDisplayByNumber({"", "DISPLAY0"}, 0), 1);
}

TEST(OptionHandling, DisplayOptionRefreshesAndRecordsTheIndex) {
    OptionRun run = runOptions({"-d", "2"});
    EXPECT_EQ(run.displayRefreshes, 1);
    EXPECT_TRUE(run.state.displayFound);
    EXPECT_EQ(run.state.displayIndex, 1);

    // Each -d asks for the display list again, even when its number then matches nothing.
    run = runOptions({"-d", "2", "-d", "5"});
    EXPECT_EQ(run.displayRefreshes, 2);
    EXPECT_TRUE(run.state.displayFound) << "a number naming no display changes nothing";
    EXPECT_EQ(run.state.displayIndex, 1);

    // A word that is not a number differs from an unmatched number: it clears the display found
    // before.
    run = runOptions({"-d", "2", "-D", "none"});
    EXPECT_FALSE(run.state.displayFound);
}

TEST(OptionHandling, AlignmentAndLinearizationIgnoreTheirWords) {
    // The words x and y are not numbers, yet both requests are set. -c and -s take a word as well
    // and do not end the run.
    const OptionRun run = runOptions({"-q", "4", "-a", "x", "-l", "y", "-c", "z", "-s", "w"});
    EXPECT_EQ(run.outcome.kind, OptionOutcome::Kind::Continue);
    EXPECT_TRUE(run.state.alignmentRequested);
    EXPECT_TRUE(run.state.linearizationRequested);
    EXPECT_TRUE(run.state.calibrationRequested);
}

// When acts is false the run must end in Continue, and action and value are not looked at.
struct OneShotCase {
    const char *name;
    std::vector<std::string> arguments;
    bool acts;
    OneShotAction action;
    int value;
};

class OneShotTable : public ::testing::TestWithParam<OneShotCase> {};

TEST_P(OneShotTable, ActsAtTheFirstOneShotOption) {
    const OptionRun run = runOptions(GetParam().arguments);
    if (!GetParam().acts) {
        EXPECT_EQ(run.outcome.kind, OptionOutcome::Kind::Continue);
        return;
    }
    // The assertion stops the test here, since action and value are compared only for a one-shot
    // outcome.
    ASSERT_EQ(run.outcome.kind, OptionOutcome::Kind::OneShot);
    EXPECT_EQ(run.outcome.action, GetParam().action);
    EXPECT_EQ(run.outcome.value, GetParam().value);
}

// The value is the number given to -v or -e, and 0 for options without one. Numbers other than 0
// and 1 are ignored and the run goes on. "-kick" acts as -k and "-usecustom" as -u, because the
// first letter already ends the run.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneShotTable,
    ::testing::Values(
        OneShotCase{"AdvancedViewOn", {"-v", "1"}, true, OneShotAction::AdvancedView, 1},
        OneShotCase{"AdvancedViewOff", {"-V", "0"}, true, OneShotAction::AdvancedView, 0},
        OneShotCase{"AdvancedViewTwoIgnored", {"-v", "2"}, false, {}, 0},
        OneShotCase{"AdvancedViewUnreadable", {"-v", "on"}, false, {}, 0},
        OneShotCase{"EepromUse", {"-e", "1"}, true, OneShotAction::EepromUse, 1},
        OneShotCase{"EepromMinusOneIgnored", {"-e-1"}, false, {}, 0},
        OneShotCase{"Reload", {"-k"}, true, OneShotAction::ReloadSettings, 0},
        OneShotCase{"ReloadBeatsLaterCalibration",
                    {"-k", "-q", "9"},
                    true,
                    OneShotAction::ReloadSettings,
                    0},
        OneShotCase{"Kick", {"-kick"}, true, OneShotAction::ReloadSettings, 0},
        OneShotCase{"UseCustom", {"-usecustom"}, true, OneShotAction::DoubleClickSettings, 0},
        OneShotCase{"WordBeforeReload", {"extra", "-k"}, true, OneShotAction::ReloadSettings, 0},
        OneShotCase{"Capacitive", {"-B"}, true, OneShotAction::CapacitiveCommand, 0},
        OneShotCase{
            "ActsBeforeLaterError", {"-u", "-z"}, true, OneShotAction::DoubleClickSettings, 0}),
    [](const ::testing::TestParamInfo<OneShotCase> &parameter) { return parameter.param.name; });

TEST(OptionHandling, ErrorTexts) {
    struct Case {
        std::vector<std::string> arguments;
        const char *text;
    };
    // Only lower-case -q and -i have the text about a missing argument; -Q and -a without one are
    // reported as unknown. A separate "-1" looks like an option, so -i still lacks its argument.
    // Characters that cannot be printed appear in hexadecimal without padding, so byte 1 is \x1.
    const Case cases[] = {
        {{"-q"}, "Option -q requires an argument.\n"},
        {{"-i"}, "Option -i requires an argument.\n"},
        {{"-Q"}, "Unknown option `-Q'.\n"},
        {{"-q", "4", "-a"}, "Unknown option `-a'.\n"},
        {{"-i", "-1"}, "Option -i requires an argument.\n"},
        {{"-z"}, "Unknown option `-z'.\n"},
        {{"-\x01"}, "Unknown option character `\\x1'.\n"},
        {{"-\x7f"}, "Unknown option character `\\x7f'.\n"},
        {{"-\xe9"}, "Unknown option character `\\xe9'.\n"},
    };
    for (const Case &testCase : cases) {
        const OptionRun run = runOptions(testCase.arguments);
        ASSERT_EQ(run.outcome.kind, OptionOutcome::Kind::Error) << testCase.text;
        EXPECT_EQ(run.outcome.errorText.toStdString(), testCase.text);
    }
}

TEST(DecimalValue, ReadsAsPercentD) {
    struct Case {
        const char *text;
        std::optional<int> value;
    };
    // Leading spaces and one sign are accepted, and reading stops at the first character that is
    // not a digit, so "5x" gives 5. "- 5" has no digit right after the sign and gives nothing.
    // Values beyond int stop at its limits: 4294967300 is 2^32 + 4 and must not wrap round to 4.
    // The lowest int is written as a subtraction because 2147483648 does not fit in an int.
    const Case cases[] = {
        {"9", 9},
        {"  25", 25},
        {"+4", 4},
        {"-3", -3},
        {"5x", 5},
        {"07", 7},
        {"x5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"- 5", std::nullopt},
        {"2147483647", 2147483647},
        {"4294967300", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case &testCase : cases) {
        EXPECT_EQ(readDecimal(testCase.text), testCase.value) << '"' << testCase.text << '"';
    }
}

}  // namespace
}  // namespace korvex::app
