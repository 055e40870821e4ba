#include "devmgmt/commands.h"
#include "devmgmt/exitcodes.h"

namespace korvex::devmgmt {

// This system has no remote device trees, so a machine name is wrong use.
int cmdRescan(CommandContext &context, const std::string &programName,
              const std::string &machineName, const std::vector<std::string> &) {
    if (!machineName.empty()) {
        return exit_code::kUsage;
    }
    std::string error;
    if (!context.tree.rescan(error)) {
        reportError(context, programName, "rescan failed: " + error);
        return exit_code::kFailed;
    }
    return exit_code::kDone;
}

}  // namespace korvex::devmgmt
