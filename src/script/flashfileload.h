#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "script/flashfile.h"
#include "script/flashtransport.h"

namespace korvex::script {

struct FlashFileText {
    enum class Status { Read, CannotOpen, OutOfMemory };
    Status status = Status::CannotOpen;
    std::string text;
};

// The largest flash file read: a whole 32 KiB image in one-byte blocks stays far below.
inline constexpr size_t kMaxFlashFileBytes = 4 * 1024 * 1024;

// Reads a flash file whole; only a regular file of at most kMaxFlashFileBytes, which
// is opened without blocking, so a FIFO or a device counts as a file that cannot be
// opened. A name longer than the procedure's name buffer cannot
// name the file and counts as one that cannot be opened, rather than being cut to
// the name of some other file.
FlashFileText loadFlashFileText(const std::string &fileName, size_t maxNameLength);

// What sets the two procedures' reading apart.
struct FlashFileSource {
    size_t maxNameLength;
    FlashLayout layout;
    const char *openedLine;  // the detail line after "%d bytes read."
    // Where a procedure reports a file it cannot open or that is no flash file.
    std::function<void(const std::string &message)> complain;
};

// Reads and checks a flash file as the procedures do, with their detail lines at
// debugLevel 2 and above; nothing when it cannot be had ("Memory error!" on the
// error stream when memory ran out, the source's complaint otherwise).
std::optional<FlashFile> loadFlashFile(const std::string &fileName, const FlashFileSource &source,
                                       const FlashConsole &console);

}  // namespace korvex::script
