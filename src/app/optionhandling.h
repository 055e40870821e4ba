#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/commandlinestate.h"
#include "app/optionparser.h"

namespace korvex::app {

// The option string of velmora: every letter in both cases.
inline constexpr const char *kOptionString = "Q:q:I:i:D:d:A:a:L:l:C:c:E:e:V:v:KUBS:kubs:";

enum class OneShotAction {
    EepromUse,            // -e 0|1
    AdvancedView,         // -v 0|1
    ReloadSettings,       // -k
    DoubleClickSettings,  // -u
    CapacitiveCommand,    // -b
};

struct OptionOutcome {
    enum class Kind {
        Continue,  // the state may have changed; go on with the next option
        OneShot,   // run the action now and end the run
        Error,     // show errorText and end the run with exit code 1
    };
    Kind kind = Kind::Continue;
    OneShotAction action = OneShotAction::EepromUse;
    int value = 0;  // the 0 or 1 of -e and -v
    QString errorText;
};

// Refreshes the device model's display and controller lists and returns the
// displays' device names in list order.
using DisplayRefresh = std::function<std::vector<std::string>()>;

// Folds the letter to lower case and applies the option to the state.
OptionOutcome applyOption(const ParsedOption &option, CommandLineState &state,
                          const DisplayRefresh &refreshDisplays);

// The text of the box shown for a parser error.
QString optionErrorText(const ParsedOption &option);

// The list index of the first display whose device name ends in the digit equal to
// number, or -1.
int findDisplayByNumber(const std::vector<std::string> &deviceNames, int number);

}  // namespace korvex::app
