#pragma once

#include <string>

namespace korvex::launcher {

// The folder of the launcher's own executable, without a trailing slash; empty
// when the system cannot tell. Taken from the executable itself, not from its
// name, so that folders such as /home/setupadmin/suite are no trap.
std::string launcherFolder();

}  // namespace korvex::launcher
