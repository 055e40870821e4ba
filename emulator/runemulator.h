#pragma once

#include <string>

namespace korvex::emu {

// Serves the scenario until SIGINT or SIGTERM; returns the process exit code.
int runEmulator(const std::string &scenarioPath);

}  // namespace korvex::emu
