#pragma once

#include <span>
#include <string_view>

#include "devmgmt/commands.h"

namespace korvex::devmgmt {

struct CommandEntry {
    const char *name;
    CommandHandler handler;
    int shortHelp;  // message numbers, see helpMessage
    int longHelp;
};

std::span<const CommandEntry> commandTable();
// The entry whose name equals this one without regard to case; null when none.
const CommandEntry *findCommand(std::string_view name);
// The text of a help message; "%1" in it stands for the program name.
const char *helpMessage(int number);

}  // namespace korvex::devmgmt
