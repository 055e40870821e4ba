/*
 * Splits command line words into options and argument words, leaving the input untouched.
 * parseOptions decides whether the first argument word stops the scan, then a Scan walks the words
 * once. Its run method sorts whole words, scanLetters reads the letters inside one, and
 * takeArgumentWord reaches ahead for an argument and marks it in taken_ so that run skips it
 * later. Errors join the option list as '?' entries and do not stop the scan.
 */
#include "app/optionparser.h"

#include <cstdlib>

namespace korvex::app {

namespace {

bool isOptionWord(const std::string &word) {
    return word.size() > 1 && word[0] == '-';
}

// An empty word qualifies, but "-5" does not, so a negative value has to be attached to its
// letter, as in "-i-5".
bool canBeArgument(const std::string &word) {
    return word.empty() || word[0] != '-';
}

// The scan of one run; kept in one place so the letter loop can reach ahead for
// argument words and mark them as used.
class Scan {
public:
    Scan(const std::vector<std::string> &words, std::string letters, bool stopAtArgumentWord)
        : words_(words),
          letters_(std::move(letters)),
          stopAtArgumentWord_(stopAtArgumentWord),
          taken_(words.size(), false) {}

    ParseResult run() {
        if (!words_.empty()) {
            result_.words.push_back(words_[0]);
        }
        std::vector<std::string> argumentWords;
        for (size_t index = 1; index < words_.size(); ++index) {
            if (taken_[index]) {
                continue;
            }
            const std::string &word = words_[index];
            // The marker stays with the options; the words after it become argument words even
            // when they begin with "-".
            if (word == "--") {
                result_.words.push_back(word);
                appendUntaken(index + 1, argumentWords);
                break;
            }
            if (!isOptionWord(word)) {
                if (stopAtArgumentWord_) {
                    appendUntaken(index, argumentWords);
                    break;
                }
                argumentWords.push_back(word);
                continue;
            }
            result_.words.push_back(word);
            scanLetters(index);
        }
        // Must be read before the argument words are appended, as it marks where they begin. For
        // "p x -q 9 y" the words become "p -q 9 x y" and the index is 3.
        result_.optionIndex = result_.words.size();
        result_.words.insert(result_.words.end(), argumentWords.begin(), argumentWords.end());
        // Moves the member out, so run can be called only once on a Scan.
        return std::move(result_);
    }

private:
    void appendUntaken(size_t from, std::vector<std::string> &argumentWords) const {
        for (size_t index = from; index < words_.size(); ++index) {
            if (!taken_[index]) {
                argumentWords.push_back(words_[index]);
            }
        }
    }

    void scanLetters(size_t wordIndex) {
        const std::string &word = words_[wordIndex];
        for (size_t position = 1; position < word.size(); ++position) {
            const char letter = word[position];
            // A colon in the option string is a marker, not a letter; without this test "-:" would
            // be found there and taken for an option.
            const size_t found = letter == ':' ? std::string::npos : letters_.find(letter);
            if (found == std::string::npos) {
                result_.options.push_back(error(letter, false));
                return;
            }
            const bool takesArgument = found + 1 < letters_.size() && letters_[found + 1] == ':';
            if (!takesArgument) {
                result_.options.push_back(ParsedOption{letter, std::nullopt, 0, false});
                continue;
            }
            if (position + 1 < word.size()) {
                // The rest of the word is the argument, whatever it holds: "-q9" gives "9", and no
                // further letters are read from it.
                result_.options.push_back(
                    ParsedOption{letter, word.substr(position + 1), 0, false});
                return;
            }
            takeArgumentWord(wordIndex, letter);
            return;
        }
    }

    void takeArgumentWord(size_t wordIndex, char letter) {
        // Words after "--" are argument words whatever comes before them.
        for (size_t index = wordIndex + 1; index < words_.size() && words_[index] != "--";
             ++index) {
            // Option words are passed over, not used up: in "-q -a 9" the 9 goes to q, and run
            // scans -a afterwards. The taken_ test keeps two options from sharing one word.
            if (!taken_[index] && canBeArgument(words_[index])) {
                taken_[index] = true;
                result_.words.push_back(words_[index]);
                result_.options.push_back(ParsedOption{letter, words_[index], 0, false});
                return;
            }
        }
        result_.options.push_back(error(letter, true));
    }

    static ParsedOption error(char letter, bool missingArgument) {
        return ParsedOption{'?', std::nullopt, static_cast<unsigned char>(letter), missingArgument};
    }

    // Held by reference, so the caller's words must outlive the scan.
    const std::vector<std::string> &words_;
    const std::string letters_;
    const bool stopAtArgumentWord_;
    std::vector<bool> taken_;
    ParseResult result_;
};

}  // namespace

EnvironmentLookup processEnvironment() {
    return [](const std::string &name) -> std::optional<std::string> {
        const char *value = std::getenv(name.c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        // Copied at once, because a later change to the environment may invalidate getenv's
        // pointer.
        return std::string(value);
    };
}

std::vector<std::string> ParseResult::argumentWords() const {
    return std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(optionIndex),
                                    words.end());
}

ParseResult parseOptions(const std::vector<std::string> &words, const std::string &optionString,
                         const EnvironmentLookup &environment) {
    std::string letters = optionString;
    bool stopAtArgumentWord = environment("POSIXLY_CORRECT").has_value();
    if (!letters.empty() && letters[0] == '+') {
        stopAtArgumentWord = true;
        // Removed so that the scan does not accept "+" as an option letter.
        letters.erase(0, 1);
    }
    return Scan(words, std::move(letters), stopAtArgumentWord).run();
}

}  // namespace korvex::app
