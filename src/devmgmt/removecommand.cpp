/*
 * Removes the nodes that the words select and reports each outcome. The enumeration calls back for
 * each match; the callback removes the node by instance ID, prints a line and updates two flags.
 * The exit code is chosen from those flags once the walk is over.
 */
#include <cstdio>

#include "devmgmt/commands.h"
#include "devmgmt/deviceenumeration.h"
#include "devmgmt/exitcodes.h"

namespace korvex::devmgmt {

namespace {

const char *outcomeText(platform::RemovalResult result) {
    switch (result) {
        case platform::RemovalResult::Removed:
            return "removed";
        case platform::RemovalResult::RemovedRestartNeeded:
            return "removed, restart needed";
        case platform::RemovalResult::Failed:
            break;
    }
    return "removal failed";
}

}  // namespace

// Every matching node is tried; a refused removal leaves that device in place and
// the others still go, and the command then fails rather than report success.
int cmdRemove(CommandContext &context, const std::string &programName,
              const std::string &machineName, const std::vector<std::string> &templates) {
    // Unlike the listing commands, an empty list is refused instead of becoming "*", so a bare
    // "remove" cannot take out every device.
    if (templates.empty() || !machineName.empty()) {
        return exit_code::kUsage;
    }
    std::fprintf(context.out, "cmdRemove: searching for KORVEX devices\n");
    bool restartNeeded = false;
    bool anyFailed = false;
    std::string error;
    // The default flags leave presentOnly false, so nodes of devices that are not attached are
    // removed too.
    const int result = enumerateDevices(
        context.tree, EnumerationFlags{}, templates,
        [&](const platform::DeviceNode &node) {
            const platform::RemovalOutcome outcome = context.tree.removeNode(node.instanceId);
            std::fprintf(context.out, "%-60s: %s\n", node.instanceId.c_str(),
                         outcomeText(outcome.result));
            if (outcome.result == platform::RemovalResult::Failed && !outcome.reason.empty()) {
                reportError(context, programName, outcome.reason);
            }
            restartNeeded =
                restartNeeded || outcome.result == platform::RemovalResult::RemovedRestartNeeded;
            anyFailed = anyFailed || outcome.result == platform::RemovalResult::Failed;
            return exit_code::kDone;
        },
        error);
    std::fflush(context.out);
    if (result != exit_code::kDone) {
        reportError(context, programName, error);
        return result;
    }
    // Failure outranks a needed restart: if one node asks for a restart and another fails, the
    // result is kFailed, and the dispatcher's "-r" does not restart the system.
    if (anyFailed) {
        return exit_code::kFailed;
    }
    return restartNeeded ? exit_code::kRestartNeeded : exit_code::kDone;
}

}  // namespace korvex::devmgmt
