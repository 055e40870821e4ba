#pragma once

#include <cstdio>
#include <functional>

#include "platform/devicetree/devicetree.h"

namespace korvex::devmgmt {

// The device-management command set, driven like a command-line tool:
//   [program] [-m:<machine>] [-r] <command> [<arg>...]
// The program name is word 0 after its last backslash; "-r" restarts the system
// when the command's result says a restart is needed.
class Dispatcher {
public:
    using Restart = std::function<void()>;

    Dispatcher(platform::DeviceTree &tree, Restart restart, std::FILE *out = stdout,
               std::FILE *err = stderr);

    // Returns the exit code (devmgmt/exitcodes.h).
    int run(int argc, const char *const argv[]);

private:
    platform::DeviceTree &tree_;
    Restart restart_;
    std::FILE *out_;
    std::FILE *err_;
};

}  // namespace korvex::devmgmt
