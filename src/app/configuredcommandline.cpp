/*
 * Builds the word list in one left-to-right scan of the already shortened line.
 */
#include "app/configuredcommandline.h"

namespace korvex::app {

std::vector<std::string> configuredCommandLine(const std::string &programWord,
                                               const std::string &commandLineText) {
    // The program word and space use up part of the limit: "velmora" leaves 191 characters, and a
    // word crossing the cut is shortened.
    const std::string line = (programWord + ' ' + commandLineText).substr(0, kConfiguredLineLength);
    std::vector<std::string> words;
    size_t position = 0;
    while (words.size() < kConfiguredWordCount) {
        const size_t start = line.find_first_not_of(' ', position);
        if (start == std::string::npos) {
            break;
        }
        const size_t end = line.find(' ', start);
        // With end at npos, substr clamps the oversized count to the line's end.
        words.push_back(line.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        position = end;
    }
    return words;
}

}  // namespace korvex::app
