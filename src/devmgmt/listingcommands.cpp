// find, findall, hwids and status: the commands that show devices.
#include <cstdio>

#include "devmgmt/commands.h"
#include "devmgmt/deviceenumeration.h"
#include "devmgmt/exitcodes.h"

namespace korvex::devmgmt {

namespace {

using NodePrinter = void (*)(std::FILE *out, const platform::DeviceNode &node);

// Shorter IDs are padded to 60 columns so that the descriptions line up; longer ones are printed
// whole and push theirs to the right.
void printName(std::FILE *out, const platform::DeviceNode &node) {
    std::fprintf(out, "%-60s: %s\n", node.instanceId.c_str(), node.description.c_str());
}

// An empty list prints nothing, not even its title.
void printIds(std::FILE *out, const char *title, const std::vector<std::string> &ids) {
    if (ids.empty()) {
        return;
    }
    std::fprintf(out, "    %s:\n", title);
    for (const std::string &id : ids) {
        std::fprintf(out, "        %s\n", id.c_str());
    }
}

void printHardwareIds(std::FILE *out, const platform::DeviceNode &node) {
    std::fprintf(out, "%s\n    Name: %s\n", node.instanceId.c_str(), node.description.c_str());
    printIds(out, "Hardware IDs", node.hardwareIds);
    printIds(out, "Compatible IDs", node.compatibleIds);
}

void printStatus(std::FILE *out, const platform::DeviceNode &node) {
    std::fprintf(out, "%s\n    Name: %s\n", node.instanceId.c_str(), node.description.c_str());
    // Presence is tested first, so an absent node that still has a driver name is not shown as
    // running. For a present node, a driver name is all that "running" rests on.
    if (!node.present) {
        std::fprintf(out, "    Device is not present.\n");
    } else if (node.driver.empty()) {
        std::fprintf(out, "    Device is present; no driver is bound.\n");
    } else {
        std::fprintf(out, "    Driver is running (%s).\n", node.driver.c_str());
    }
}

// The shared body of the four commands, which differ only in whether absent nodes count and in how
// a node is printed. The templates are taken by value because a "*" may be added to them.
int listDevices(CommandContext &context, const std::string &programName,
                const std::string &machineName, std::vector<std::string> templates,
                bool presentOnly, NodePrinter printer) {
    // No message here: Dispatcher::run explains kUsage when a machine name was given.
    if (!machineName.empty()) {
        return exit_code::kUsage;
    }
    // No words, or a class alone, means everything in that range. "=net" becomes "=net" and "*";
    // without the star enumerateDevices would have no template and select nothing. A lone "=" is
    // an ordinary template and gets no star.
    const bool onlyClass =
        templates.size() == 1 && templates.front().size() > 1 && templates.front().front() == '=';
    if (templates.empty() || onlyClass) {
        templates.emplace_back("*");
    }
    int count = 0;
    std::string error;
    const int result = enumerateDevices(
        context.tree, EnumerationFlags{presentOnly}, templates,
        [&](const platform::DeviceNode &node) {
            printer(context.out, node);
            ++count;
            // The step never stops the walk, so any other result below means that the tree could
            // not be listed, and error holds the reason.
            return exit_code::kDone;
        },
        error);
    if (result != exit_code::kDone) {
        // Flushed before the error is written, so that the two streams keep their order when they
        // share a terminal or file.
        std::fflush(context.out);
        reportError(context, programName, error);
        return result;
    }
    // Finding nothing is still success; only this line tells it apart from a match, not the exit
    // code.
    if (count == 0) {
        std::fprintf(context.out, "No matching devices found.\n");
    } else {
        std::fprintf(context.out, "%d matching device(s) found.\n", count);
    }
    std::fflush(context.out);
    return exit_code::kDone;
}

}  // namespace

int cmdFind(CommandContext &context, const std::string &programName, const std::string &machineName,
            const std::vector<std::string> &templates) {
    return listDevices(context, programName, machineName, templates, true, printName);
}

// The one listing that includes nodes of devices that are not attached.
int cmdFindAll(CommandContext &context, const std::string &programName,
               const std::string &machineName, const std::vector<std::string> &templates) {
    return listDevices(context, programName, machineName, templates, false, printName);
}

int cmdHwIds(CommandContext &context, const std::string &programName,
             const std::string &machineName, const std::vector<std::string> &templates) {
    return listDevices(context, programName, machineName, templates, true, printHardwareIds);
}

int cmdStatus(CommandContext &context, const std::string &programName,
              const std::string &machineName, const std::vector<std::string> &templates) {
    return listDevices(context, programName, machineName, templates, true, printStatus);
}

}  // namespace korvex::devmgmt
