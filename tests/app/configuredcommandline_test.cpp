/*
 * Checks how a program word and a configured text become a word list, including the limits on word
 * count and line length.
 */
#include "app/configuredcommandline.h"

#include <gtest/gtest.h>

namespace korvex::app {
namespace {

TEST(ConfiguredCommandLine, SplitsProgramWordAndText) {
    struct Case {
        const char *text;
        std::vector<std::string> words;
    };
    // Only spaces separate words, in runs of any length, so the tab stays inside its word. The
    // third case stops at nine words, the program and eight more, and drops 9 and 10.
    const Case cases[] = {
        {"-q 4", {"/opt/korvex/velmora", "-q", "4"}},
        {"  -q   9  -i 5 ", {"/opt/korvex/velmora", "-q", "9", "-i", "5"}},
        {"1 2 3 4 5 6 7 8 9 10", {"/opt/korvex/velmora", "1", "2", "3", "4", "5", "6", "7", "8"}},
        {"-q\t4", {"/opt/korvex/velmora", "-q\t4"}},
    };
    for (const Case &testCase : cases) {
        EXPECT_EQ(configuredCommandLine("/opt/korvex/velmora", testCase.text), testCase.words)
            << testCase.text;
    }
}

TEST(ConfiguredCommandLine, CutsTheLineAt199Characters) {
    // "velmora -q " is 11 characters, so the 185 x end at 196 and " tail" is cut to " ta".
    const std::string text = "-q " + std::string(185, 'x') + " tail";
    const std::vector<std::string> words = configuredCommandLine("velmora", text);
    const std::vector<std::string> expected{"velmora", "-q", std::string(185, 'x'), "ta"};
    EXPECT_EQ(words, expected);

    // The program word counts towards the 199 characters too. At 250 it fills the line alone, and
    // no option words are left.
    const std::vector<std::string> longProgram =
        configuredCommandLine(std::string(250, 'p'), "-q 4");
    EXPECT_EQ(longProgram, std::vector<std::string>{std::string(199, 'p')});
}

}  // namespace
}  // namespace korvex::app
