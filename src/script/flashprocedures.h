#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "script/bootloadercontrol.h"
#include "script/flashtransport.h"

namespace korvex::script {

// The longest file names the two procedures take.
inline constexpr size_t kMaxReportFlashFileName = 259;
inline constexpr size_t kMaxByteFlashFileName = 199;

// Sends every block of the file as one report to a controller that runs its boot
// loader. 0 when the file was sent; 1 when it cannot be opened or read or is not
// a whole flash file, in which case nothing is sent.
int32_t flashFileByReports(const std::string &fileName, FlashTransport &transport,
                           const FlashConsole &console);

struct HandshakeLimits {
    int tries = bootloader_control::kHandshakeTries;
    std::chrono::milliseconds time = bootloader_control::kHandshakeTime;
};

// Checks the controller's version against the file's, opens its boot loader and
// sends the file as framed pairs of blocks. 0 when it ran to its end (block errors
// included), 255 on a version mismatch or a handshake the controller never
// completes; no result when the file cannot be opened or read or is not a whole
// flash file, in which case nothing is sent.
std::optional<int32_t> flashFileByBytes(const std::string &fileName, FlashTransport &transport,
                                        const FlashConsole &console, HandshakeLimits limits = {});

}  // namespace korvex::script
