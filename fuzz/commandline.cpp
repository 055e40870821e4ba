// Command lines from outside: the words a user or an installer's configured command
// line hands to velmora, through splitting, option scanning and option handling.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/commandlinestate.h"
#include "app/configuredcommandline.h"
#include "app/optionhandling.h"
#include "app/optionparser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses POSIXLY_CORRECT; the rest is the configured text.
    const bool posixlyCorrect = (data[0] & 1) != 0;
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::vector<std::string> words = korvex::app::configuredCommandLine("velmora", text);
    const korvex::app::EnvironmentLookup environment =
        [posixlyCorrect](const std::string &name) -> std::optional<std::string> {
        if (posixlyCorrect && name == "POSIXLY_CORRECT") {
            return std::string("1");
        }
        return std::nullopt;
    };
    const korvex::app::ParseResult parsed =
        korvex::app::parseOptions(words, korvex::app::kOptionString, environment);
    if (parsed.optionIndex > parsed.words.size()) {
        __builtin_trap();
    }
    const korvex::app::DisplayRefresh displays = [] {
        return std::vector<std::string>{"DISPLAY1", "DISPLAY2"};
    };
    korvex::app::CommandLineState state;
    for (const korvex::app::ParsedOption &option : parsed.options) {
        const korvex::app::OptionOutcome outcome =
            korvex::app::applyOption(option, state, displays);
        if (outcome.kind != korvex::app::OptionOutcome::Kind::Continue) {
            break;
        }
    }
    parsed.argumentWords();
    return 0;
}
