// help, and the answer of the commands this system cannot carry out.
#include <cstdio>

#include "devmgmt/commandtable.h"
#include "devmgmt/exitcodes.h"

namespace korvex::devmgmt {

namespace {

// Prints a help text with each "%1" replaced by the program name. No newline is added, so callers
// write one where the text needs it.
void printMessage(std::FILE *out, int number, const std::string &programName) {
    std::string text = helpMessage(number);
    const std::string shownName = programName.empty() ? "gandrel" : programName;
    // The search resumes behind the inserted name, so a name that itself contains "%1" cannot make
    // the loop endless. "%1 help" becomes "gandrel help" and the search goes on at 7.
    for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at)) {
        text.replace(at, 2, shownName);
        at += shownName.size();
    }
    std::fputs(text.c_str(), out);
}

}  // namespace

// An empty program name drops the prefix altogether, whereas printMessage puts a default name in
// its place.
void reportError(const CommandContext &context, const std::string &programName,
                 const std::string &text) {
    if (programName.empty()) {
        std::fprintf(context.err, "%s\n", text.c_str());
    } else {
        std::fprintf(context.err, "%s: %s\n", programName.c_str(), text.c_str());
    }
}

int cmdHelp(CommandContext &context, const std::string &programName, const std::string &,
            const std::vector<std::string> &arguments) {
    if (arguments.empty()) {
        printMessage(context.out, 1, programName);
        for (const CommandEntry &entry : commandTable()) {
            std::fprintf(context.out, "%-12s - ", entry.name);
            printMessage(context.out, entry.shortHelp, programName);
            std::fputc('\n', context.out);
        }
        printMessage(context.out, 2, programName);
        return exit_code::kDone;
    }
    // Only the first argument is looked up; further ones are ignored.
    const CommandEntry *entry = findCommand(arguments.front());
    if (entry == nullptr) {
        // Goes to the error stream, and Dispatcher::run adds no usage hint of its own for this
        // handler.
        printMessage(context.err, 3, programName);
        return exit_code::kUsage;
    }
    std::fprintf(context.out, "%s - ", entry->name);
    printMessage(context.out, entry->shortHelp, programName);
    std::fputc('\n', context.out);
    printMessage(context.out, entry->longHelp, programName);
    return exit_code::kDone;
}

// Returns kFailed rather than kUsage, so that the dispatcher does not also blame the way the
// command was written.
int cmdUnsupported(CommandContext &context, const std::string &programName, const std::string &,
                   const std::vector<std::string> &) {
    if (!programName.empty()) {
        std::fprintf(context.err, "%s: ", programName.c_str());
    }
    printMessage(context.err, 4, programName);
    return exit_code::kFailed;
}

}  // namespace korvex::devmgmt
