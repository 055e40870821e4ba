/*
 * Applies parsed options one at a time. applyOption either changes the shared CommandLineState and
 * returns a Continue outcome, or returns an outcome that tells the caller to end its loop with a
 * one-shot action or an error text. State carries over between calls, so the order of the options
 * matters and a later one can replace or cancel an earlier one.
 */
#include "app/optionhandling.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>

#include "app/decimalvalue.h"

namespace korvex::app {

namespace {

constexpr std::array kAcceptedPointCounts{4, 5, 9, 25, 28};
constexpr int kLargestInset = 20;

bool isAcceptedPointCount(int count) {
    return std::find(kAcceptedPointCounts.begin(), kAcceptedPointCounts.end(), count) !=
           kAcceptedPointCounts.end();
}

// Printable in the C locale's sense, whatever locale the toolkit switched to.
bool isPrintableLetter(unsigned char letter) {
    return letter >= 0x20 && letter < 0x7f;
}

// Folds ASCII letters only, so the result does not depend on the locale as tolower's would.
char foldedLetter(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

OptionOutcome oneShot(OneShotAction action, int value = 0) {
    OptionOutcome outcome;
    outcome.kind = OptionOutcome::Kind::OneShot;
    outcome.action = action;
    outcome.value = value;
    return outcome;
}

// -e and -v act only on 0 or 1; anything else leaves the run as it was.
OptionOutcome switchAction(OneShotAction action, const std::string &argument) {
    const std::optional<int> value = readDecimal(argument);
    // An unreadable argument is nullopt, which equals neither 0 nor 1, so the dereference below
    // has a value. "1x" reads as 1, while "2" does nothing.
    if (value == 0 || value == 1) {
        return oneShot(action, *value);
    }
    return OptionOutcome{};
}

void applyDisplay(const std::string &argument, CommandLineState &state,
                  const DisplayRefresh &refreshDisplays) {
    // Runs before the number is looked at, so even an unreadable argument refreshes the lists.
    const std::vector<std::string> deviceNames = refreshDisplays();
    const std::optional<int> number = readDecimal(argument);
    if (!number) {
        // An unreadable number withdraws the display of an earlier -d, whereas a number that
        // matches no display leaves that earlier choice in place.
        state.displayFound = false;
        return;
    }
    const int index = findDisplayByNumber(deviceNames, *number);
    if (index >= 0) {
        state.displayFound = true;
        state.displayIndex = index;
    }
}

}  // namespace

int findDisplayByNumber(const std::vector<std::string> &deviceNames, int number) {
    // The match is on one character, so only numbers with a single digit can succeed.
    if (number < 0 || number > 9) {
        return -1;
    }
    const char digit = static_cast<char>('0' + number);
    for (size_t index = 0; index < deviceNames.size(); ++index) {
        // The empty test must come first, since back() on an empty string is undefined. Only the
        // last character counts: 2 matches a name ending in "2" and also one ending in "12".
        if (!deviceNames[index].empty() && deviceNames[index].back() == digit) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

OptionOutcome applyOption(const ParsedOption &option, CommandLineState &state,
                          const DisplayRefresh &refreshDisplays) {
    if (option.letter == '?') {
        OptionOutcome outcome;
        outcome.kind = OptionOutcome::Kind::Error;
        outcome.errorText = optionErrorText(option);
        return outcome;
    }
    const std::string argument = option.argument.value_or(std::string());
    switch (foldedLetter(option.letter)) {
        case 'q': {
            const std::optional<int> count = readDecimal(argument);
            // Each -q decides afresh: after "-q 9 -q 7" no calibration is requested, because 7 is
            // not in the list, though pointCount still holds 9.
            state.calibrationRequested = count && isAcceptedPointCount(*count);
            if (state.calibrationRequested) {
                state.pointCount = *count;
            }
            break;
        }
        case 'i': {
            const std::optional<int> inset = readDecimal(argument);
            // Both ends count, so 0 and 20 are accepted; 21 or an unreadable value also withdraws
            // an inset given earlier.
            state.insetGiven = inset && *inset >= 0 && *inset <= kLargestInset;
            if (state.insetGiven) {
                state.inset = *inset;
            }
            break;
        }
        case 'd':
            applyDisplay(argument, state, refreshDisplays);
            break;
        case 'a':
            state.alignmentRequested = true;
            break;
        case 'l':
            state.linearizationRequested = true;
            break;
        case 'e':
            return switchAction(OneShotAction::EepromUse, argument);
        case 'v':
            return switchAction(OneShotAction::AdvancedView, argument);
        case 'k':
            return oneShot(OneShotAction::ReloadSettings);
        case 'u':
            return oneShot(OneShotAction::DoubleClickSettings);
        case 'b':
            return oneShot(OneShotAction::CapacitiveCommand);
        default:  // -c and -s take a word and have no effect
            break;
    }
    return OptionOutcome{};
}

QString optionErrorText(const ParsedOption &option) {
    const unsigned char letter = option.offendingLetter;
    if (letter == 'q' || letter == 'i') {
        return QCoreApplication::translate("main", "Option -%1 requires an argument.\n")
            .arg(QChar(letter));
    }
    if (isPrintableLetter(letter)) {
        return QCoreApplication::translate("main", "Unknown option `-%1'.\n").arg(QChar(letter));
    }
    // Printed in base 16 from the unsigned value, so byte 0xe9 shows as \xe9.
    return QCoreApplication::translate("main", "Unknown option character `\\x%1'.\n")
        .arg(static_cast<unsigned>(letter), 0, 16);
}

}  // namespace korvex::app
