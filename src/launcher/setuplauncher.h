#pragma once

#include <string>
#include <vector>

namespace korvex::launcher {

// Extracts the installer for this kernel's word size ("setup-amd64.exe" or
// "setup-x86.exe") from korvex.cab beside the launcher into the common
// application-data folder, runs it with the launcher's words from the launcher's
// folder, waits for it and deletes it. Problems go to standard error; the
// launcher's exit code is 0 whatever happens.
void runSetupLauncher(const std::vector<std::string> &words);

}  // namespace korvex::launcher
