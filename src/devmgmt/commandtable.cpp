/*
 * Holds the command names and the help texts as two constant tables and looks entries up in them.
 * A command row joins a name to its handler and to two message numbers; the texts behind those
 * numbers come from the message table through helpMessage. The numbers are the only link between
 * the tables, so a new command needs its messages added as well. Both searches are linear and
 * return the first match.
 */
#include "devmgmt/commandtable.h"

#include <strings.h>

#include <array>
#include <string>

namespace korvex::devmgmt {

namespace {

// The number is the key, not the position: the numbers have gaps, so 10 stands in the fifth row.
struct HelpMessage {
    int number;
    const char *text;
};

// The commands without a counterpart here keep their place in the table, so a
// technician learns that the command exists and why it does nothing.
constexpr std::array<HelpMessage, 32> kHelpMessages{{
    {1,
     "Device management commands.\n"
     "Usage: %1 [-r] <command> [<arg>...]\n"
     "-r   restart the system after a command that needs it\n"
     "Commands:\n"},
    {2, "For more information about a command: %1 help <command>\n"},
    {3, "Unknown command.\n"},
    {4, "not supported on this system\n"},
    {10, "Lists devices that are present"},
    {11,
     "%1 find [=<class>] [<id> ...]\n"
     "Lists the present devices whose hardware or compatible IDs match, or\n"
     "whose instance IDs match when written as @<instance ID>. '*' in an ID\n"
     "stands for any text, a leading ' makes the ID literal; no ID or * lists\n"
     "every present device. =<class> keeps to one setup class (USB, HIDClass).\n"},
    {12, "Lists devices, present or not"},
    {13,
     "%1 findall [=<class>] [<id> ...]\n"
     "Like find, but also lists the nodes of devices that were attached\n"
     "before and are not now.\n"},
    {14, "Shows the hardware IDs of devices"},
    {15,
     "%1 hwids [=<class>] [<id> ...]\n"
     "Shows the hardware and compatible IDs of the present devices that match.\n"},
    {16, "Shows the status of devices"},
    {17,
     "%1 status [=<class>] [<id> ...]\n"
     "Shows whether the matching present devices run with a driver.\n"},
    {18, "Removes devices"},
    {19,
     "%1 [-r] remove [=<class>] <id> [<id> ...]\n"
     "Removes the nodes of the matching devices, present or not; an attached\n"
     "device comes back with rescan. IDs are written as for find. On Linux a\n"
     "USB device is removed by deauthorising it, which needs root.\n"},
    {20, "Scans for new hardware"},
    {21,
     "%1 rescan\n"
     "Finds the attached devices whose nodes were removed again.\n"},
    {22, "Shows this help"},
    {23,
     "%1 help [<command>]\n"
     "Lists the commands, or explains one.\n"},
    {30, "Lists device setup classes"},
    {31, "Lists the devices of a setup class"},
    {32, "Edits a class filter"},
    {33, "Disables devices"},
    {34, "Enables devices"},
    {35, "Lists a device's driver files"},
    {36, "Lists a device's driver nodes"},
    {37, "Installs a driver manually"},
    {38, "Restarts the system"},
    {39, "Lists a device's resources"},
    {40, "Restarts devices"},
    {41, "Sets a root-enumerated device's hardware IDs"},
    {42, "Shows a device's driver stack"},
    {43, "Updates a device's driver"},
}};

// The size must equal the number of rows: too many rows do not compile, while too few leave
// trailing entries with a null name, which strcasecmp in findCommand cannot take. Rows for
// cmdUnsupported have a short help of their own and share message 4 as the long one. "update" and
// "updateni" share message 43, and "?" is a second name for "help".
constexpr std::array<CommandEntry, 23> kCommands{{
    {"classfilter", cmdUnsupported, 32, 4},
    {"classes", cmdUnsupported, 30, 4},
    {"disable", cmdUnsupported, 33, 4},
    {"driverfiles", cmdUnsupported, 35, 4},
    {"drivernodes", cmdUnsupported, 36, 4},
    {"enable", cmdUnsupported, 34, 4},
    {"find", cmdFind, 10, 11},
    {"findall", cmdFindAll, 12, 13},
    {"help", cmdHelp, 22, 23},
    {"hwids", cmdHwIds, 14, 15},
    {"install", cmdUnsupported, 37, 4},
    {"listclass", cmdUnsupported, 31, 4},
    {"reboot", cmdUnsupported, 38, 4},
    {"remove", cmdRemove, 18, 19},
    {"rescan", cmdRescan, 20, 21},
    {"resources", cmdUnsupported, 39, 4},
    {"restart", cmdUnsupported, 40, 4},
    {"sethwid", cmdUnsupported, 41, 4},
    {"stack", cmdUnsupported, 42, 4},
    {"status", cmdStatus, 16, 17},
    {"update", cmdUnsupported, 43, 4},
    {"updateni", cmdUnsupported, 43, 4},
    {"?", cmdHelp, 22, 23},
}};

}  // namespace

std::span<const CommandEntry> commandTable() {
    return kCommands;
}

const CommandEntry *findCommand(std::string_view name) {
    // strcasecmp needs a terminated string, which a string_view does not promise. The whole name
    // must match: "FINDALL" gives the findall row, while "finda" gives null.
    const std::string wanted(name);
    for (const CommandEntry &entry : kCommands) {
        if (::strcasecmp(entry.name, wanted.c_str()) == 0) {
            // Points into the constant table, so it stays valid for the whole run.
            return &entry;
        }
    }
    return nullptr;
}

const char *helpMessage(int number) {
    for (const HelpMessage &message : kHelpMessages) {
        if (message.number == number) {
            return message.text;
        }
    }
    // An unknown number gives an empty text, never null, so callers can use the result as a string
    // without a test.
    return "";
}

}  // namespace korvex::devmgmt
