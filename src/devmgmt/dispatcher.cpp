/*
 * Turns a command line into one call of a command handler. Options are read first, then the
 * command word is looked up in the command table, and the remaining words go to the handler
 * unchanged. The handler's result decides what follows, an explanation on the error stream or a
 * restart, and is then returned as the exit code.
 */
#include "devmgmt/dispatcher.h"

#include <strings.h>

#include <string>
#include <vector>

#include "devmgmt/commandtable.h"
#include "devmgmt/exitcodes.h"

namespace korvex::devmgmt {

namespace {

std::string programNameOf(const char *word) {
    const std::string text = word != nullptr ? word : "";
    const size_t backslash = text.rfind('\\');
    return backslash == std::string::npos ? text : text.substr(backslash + 1);
}

// An empty word is no option, since its first character is the terminator; the word itself must
// not be null.
bool isOption(const char *word) {
    return word[0] == '-' || word[0] == '/';
}

}  // namespace

Dispatcher::Dispatcher(platform::DeviceTree &tree, Restart restart, std::FILE *out, std::FILE *err)
    : tree_(tree), restart_(std::move(restart)), out_(out), err_(err) {}

int Dispatcher::run(int argc, const char *const argv[]) {
    CommandContext context{tree_, out_, err_};
    const std::string programName = programNameOf(argc > 0 ? argv[0] : nullptr);
    std::string machineName;
    bool restartWanted = false;
    int word = 1;
    // "-remove" and "-rescan" are not options: they end the options and name the command.
    // The two options are written with "-" only: "/r" is no restart request but a
    // word that ends the options.
    for (; word < argc && isOption(argv[word]); ++word) {
        const std::string option = argv[word];
        // More than three characters means that a name follows: "-m:PC1" gives "PC1", while a bare
        // "-m:" falls through, ends the options and is looked up as the command "m:".
        if (option.size() > 3 && option[0] == '-' &&
            ::strncasecmp(option.c_str() + 1, "m:", 2) == 0) {
            machineName = option.substr(3);
        } else if (::strcasecmp(option.c_str(), "-r") == 0) {
            restartWanted = true;
        } else {
            break;
        }
    }
    if (word >= argc) {
        reportError(context, programName, "no command given; \"help\" lists the commands");
        return exit_code::kUsage;
    }
    // One leading mark is dropped, so "-rescan" and "/rescan" both find "rescan".
    const char *commandWord = isOption(argv[word]) ? argv[word] + 1 : argv[word];
    const CommandEntry *entry = findCommand(commandWord);
    if (entry == nullptr) {
        reportError(
            context, programName,
            std::string("unknown command \"") + commandWord + "\"; \"help\" lists the commands");
        return exit_code::kUsage;
    }
    const std::vector<std::string> arguments(argv + word + 1, argv + argc);
    const int result = entry->handler(context, programName, machineName, arguments);
    // Tested first, so that with a machine name given only this explanation appears.
    if (result == exit_code::kUsage && !machineName.empty()) {
        reportError(context, programName, "other machines' devices cannot be reached from here");
    } else if (result == exit_code::kUsage && entry->handler != cmdHelp) {
        reportError(
            context, programName,
            std::string("wrong use of \"") + entry->name + "\"; see \"help " + entry->name + "\"");
    }
    // An empty restart function is allowed: the code is then just returned.
    if (result == exit_code::kRestartNeeded && restartWanted && restart_) {
        restart_();
    }
    return result;
}

}  // namespace korvex::devmgmt
