#pragma once

#include <string>

namespace korvex::emu {

struct RunOptions {
    std::string scenarioPath;
    // The X pointer as the sensors (a held button is a touch) ...
    bool pointerInput = false;
    // ... or as the driver's pointer (touches move and press it); one or the other, since
    // each would feed the other.
    bool pointerOutput = false;
    // The USB controllers as kernel HID devices through /dev/uhid instead of the hub's ...
    bool kernelHid = false;
    // ... and, with them, no emulated USB driver (no USBQmr), so that a real one can serve them.
    bool noDriver = false;
};

// Serves the scenario until SIGINT or SIGTERM; returns the process exit code.
int runEmulator(const RunOptions &options);

}  // namespace korvex::emu
