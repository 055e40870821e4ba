/*
 * Feeds word lists to parseOptions and compares the outcome, flattened to short strings, with what
 * each table row expects. A row gives the words behind the program word, the option string and
 * whether POSIXLY_CORRECT is present; render and join turn the parsed options into text such as
 * q=4 ?a-, so a mismatch is readable. Two tests outside the table check what those strings hide:
 * the permuted word list and the index where the plain words start.
 */
#include "app/optionparser.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace korvex::app {
namespace {

// One option as "q=7", "k", "?a-" (missing argument) or "?z" / "?\x01".
std::string render(const ParsedOption &option) {
    if (option.letter != '?') {
        std::string text(1, option.letter);
        if (option.argument) {
            text += "=" + *option.argument;
        }
        return text;
    }
    std::string text = "?";
    if (option.offendingLetter >= 0x20 && option.offendingLetter < 0x7f) {
        text += static_cast<char>(option.offendingLetter);
    } else {
        // Two hex digits fit a byte value, so 0xe9 prints as \xe9 and needs five characters with
        // the terminator. The value has to arrive non-negative, or %02x would print a longer,
        // sign-extended number.
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02x", option.offendingLetter);
        text += code;
    }
    return text + (option.missingArgument ? "-" : "");
}

std::string join(const std::vector<std::string> &parts) {
    std::string text;
    for (const std::string &part : parts) {
        // No blank is added while the text is still empty, so leading empty parts leave no trace
        // in the result.
        text += (text.empty() ? "" : " ") + part;
    }
    return text;
}

// Takes the place of the process environment, so a row alone decides about POSIXLY_CORRECT,
// whatever the shell running the tests has set.
EnvironmentLookup environmentWith(bool posixlyCorrect) {
    return [posixlyCorrect](const std::string &name) -> std::optional<std::string> {
        if (posixlyCorrect && name == "POSIXLY_CORRECT") {
            return std::string();
        }
        return std::nullopt;
    };
}

struct ParserCase {
    const char *name;
    std::vector<std::string> arguments;  // behind the program word
    const char *options;
    const char *argumentWords;
    bool posixlyCorrect = false;
    // A letter followed by a colon takes an argument: q and s do, while k, u and b stand alone.
    const char *optionString = "Q:q:I:i:D:d:A:a:L:l:C:c:E:e:V:v:KUBS:kubs:";
};

class OptionParserTable : public ::testing::TestWithParam<ParserCase> {};

TEST_P(OptionParserTable, ScansOptionsAndArgumentWords) {
    const ParserCase &testCase = GetParam();
    std::vector<std::string> words{"velmora"};
    words.insert(words.end(), testCase.arguments.begin(), testCase.arguments.end());

    const ParseResult result =
        parseOptions(words, testCase.optionString, environmentWith(testCase.posixlyCorrect));

    std::vector<std::string> options;
    for (const ParsedOption &option : result.options) {
        options.push_back(render(option));
    }
    EXPECT_EQ(join(options), testCase.options);
    EXPECT_EQ(join(result.argumentWords()), testCase.argumentWords);
    // Fatal, because front() on an empty vector is undefined. The program word has to stay first
    // however the others are moved.
    ASSERT_FALSE(result.words.empty());
    EXPECT_EQ(result.words.front(), "velmora");
}

// An option without an argument in its own word takes the next plain word, even past other
// options: in -q -d 2 4 the first gets 2 and the second 4. A lone dash is passed over, and a
// double dash ends the search, so -q -- 4 leaves q without its argument. The name field becomes
// the test name and has to be unique, without blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionParserTable,
    ::testing::Values(
        ParserCase{"OneCount", {"-q", "7"}, "q=7", ""},
        ParserCase{"RepeatedOption", {"-q", "9", "-q", "7"}, "q=9 q=7", ""},
        ParserCase{"ArgumentMissingAtEnd", {"-q", "4", "-a"}, "q=4 ?a-", ""},
        ParserCase{"ArgumentSkipsOptionWords", {"-q", "-d", "2", "4"}, "q=2 d=4", ""},
        ParserCase{"EarlierOptionTakesLaterWord", {"-a", "-q", "4", "x"}, "a=4 q=x", ""},
        ParserCase{"ArgumentInSameWord", {"-q9"}, "q=9", ""},
        ParserCase{"UpperCaseKeptAsWritten", {"-Q", "9"}, "Q=9", ""},
        ParserCase{"GroupedLetters", {"-kub"}, "k u b", ""},
        ParserCase{"GroupEndsWithArgument", {"-kq9"}, "k q=9", ""},
        ParserCase{"GroupRestIsArgument", {"-kick"}, "k i=ck", ""},
        ParserCase{"RestAfterLetterIsArgument", {"-usecustom"}, "u s=ecustom", ""},
        ParserCase{"WordMovedBehindOptions", {"extra", "-k"}, "k", "extra"},
        ParserCase{"OnlyAWord", {"extra"}, "", "extra"},
        ParserCase{"WordsKeepTheirOrder", {"a", "-q", "4", "b"}, "q=4", "a b"},
        ParserCase{"DashAloneIsAWord", {"-", "-k"}, "k", "-"},
        ParserCase{"DashAloneIsNoArgument", {"-q", "-", "5"}, "q=5", "-"},
        ParserCase{"DoubleDashEndsOptions", {"-q", "4", "--", "-k", "x"}, "q=4", "-k x"},
        ParserCase{"WordsBeforeDoubleDashComeFirst", {"a", "--", "b"}, "", "a b"},
        ParserCase{"ArgumentNotTakenBeyondDoubleDash", {"-q", "--", "4"}, "?q-", "4"},
        ParserCase{"UnknownLetter", {"-z"}, "?z", ""},
        ParserCase{"UnknownLetterDropsRestOfWord", {"-zk", "-u"}, "?z u", ""},
        ParserCase{"UnknownLetterAfterKnown", {"-kz"}, "k ?z", ""},
        ParserCase{"ColonIsNoLetter", {"-:"}, "?:", ""},
        ParserCase{"DoubleDashPrefixIsNoLongOption", {"--k"}, "?-", ""},
        ParserCase{"NonPrintableLetter", {"-\x01"}, "?\\x01", ""},
        ParserCase{"HighByteLetter", {"-\xe9"}, "?\\xe9", ""},
        ParserCase{"ScanResumesAfterErrors", {"-z", "-q", "5"}, "?z q=5", ""},
        ParserCase{"PosixlyCorrectStopsAtWord", {"extra", "-k"}, "", "extra -k", true},
        ParserCase{"PosixlyCorrectAfterOptions", {"-q", "4", "x", "-k"}, "q=4", "x -k", true},
        ParserCase{"PlusStopsAtWord", {"-u", "extra", "-k"}, "u", "extra -k", false, "+Q:q:KUkub"},
        ParserCase{"PlusIsNoLetter", {"-+"}, "?+", "", false, "+Q:q:KUkub"},
        ParserCase{"PosixlyCorrectKeepsTakenWordOut", {"-q", "-k", "4", "x"}, "q=4 k", "x", true}),
    [](const ::testing::TestParamInfo<ParserCase> &parameter) { return parameter.param.name; });

// Options and the arguments they took move to the front in scan order; the other words keep their
// order behind them. Here that fills positions 1 to 4, so the index is 5 and points at extra.
TEST(OptionParser, PermutesWordsSoArgumentWordsFollowTheOptionIndex) {
    const ParseResult result = parseOptions({"velmora", "extra", "-q", "-d", "2", "4", "tail"},
                                            "Q:q:D:d:", environmentWith(false));
    const std::vector<std::string> expected{"velmora", "-q", "2", "-d", "4", "extra", "tail"};
    EXPECT_EQ(result.words, expected);
    EXPECT_EQ(result.optionIndex, 5u);
}

TEST(OptionParser, NoArgumentsGiveIndexOne) {
    const ParseResult result = parseOptions({"velmora"}, "q:", environmentWith(false));
    EXPECT_TRUE(result.options.empty());
    EXPECT_EQ(result.optionIndex, 1u);
}

}  // namespace
}  // namespace korvex::app
