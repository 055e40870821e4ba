#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace korvex::driver {

// One line of korvexd's log: standard error, which systemd puts in the journal.
inline void logLine(const std::string &line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The clock of the touch screens' samples and the pointer behaviour's deadlines.
inline std::chrono::microseconds monotonicNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace korvex::driver
