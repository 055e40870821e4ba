#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace korvex::emu {

class World;

// Reading the request log streams, so that neither side holds all of it at once. The
// answer to {"verb":"log"} on the control socket is a run of wire messages: chunks of
// log lines (each line ending in a newline), an empty message, then the JSON object
// {"ok":true,"last":N,"dropped":D}: N the number of the last entry sent (0 for none),
// D how many entries the ring has dropped since the emulator started. The entries sent
// are those present when reading began; newer ones wait for the next read.
void sendRequestLog(World &world, int connectionFd);

struct LogReading {
    uint64_t lastSeq = 0;
    uint64_t dropped = 0;
};

// Reads the log of the emulator whose control socket is at `socketPath`, handing each
// chunk of lines to `sink` as it arrives; nullopt with the reason in `error` when the
// emulator cannot be reached or breaks off.
std::optional<LogReading> readRequestLog(const std::string &socketPath,
                                         const std::function<void(const std::string &)> &sink,
                                         std::string &error);

// `korvex-emu log [--clear]`: the lines on standard output as they come, how many older
// entries the ring dropped on standard error; with clearAfterwards the entries printed
// are removed (newer ones stay). Returns the exit code.
int printRequestLog(const std::string &socketPath, bool clearAfterwards);

}  // namespace korvex::emu
