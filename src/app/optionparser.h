#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvex::app {

// Looks up an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string &name)>;

// The process environment, for callers that have no other.
EnvironmentLookup processEnvironment();

// One option as the scan met it.
struct ParsedOption {
    // The letter as written (not folded), or '?' for an error.
    char letter = '?';
    // The option's argument when it takes one.
    std::optional<std::string> argument;
    // With '?': the unknown letter, or the letter whose argument is missing. Kept as
    // the byte's unsigned value so that letters above 0x7f stay printable as codes.
    unsigned char offendingLetter = 0;
    // The option string lists the letter but no argument word was left for it.
    bool missingArgument = false;
};

struct ParseResult {
    std::vector<ParsedOption> options;  // in scan order
    // The words reordered as the scan leaves them: the program word, the options
    // and the words taken as their arguments, then the argument words.
    std::vector<std::string> words;
    // Index into words of the first argument word (words.size() when none is left).
    size_t optionIndex = 0;

    std::vector<std::string> argumentWords() const;
};

// Short-option scanning in the getopt manner, with two departures the command line
// relies on: an option's argument is the next word that does not begin with "-"
// (words skipped on the way are still scanned as options afterwards), and an
// unknown letter drops the rest of its word. Words that are not options move behind
// the options unless POSIXLY_CORRECT is set or optionString begins with "+", in
// which case the scan stops at the first of them; "--" ends the options.
ParseResult parseOptions(const std::vector<std::string> &words, const std::string &optionString,
                         const EnvironmentLookup &environment);

}  // namespace korvex::app
