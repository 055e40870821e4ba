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

// The result of either procedure when the boot loader did not take a block: it
// refused it or gave no answer in time. The procedure stopped there and left the
// boot loader running, so the same file can be sent again.
inline constexpr int32_t kFlashStopped = 2;

// How long the report procedure waits for the boot loader's answer to a block, and
// how often it looks for it.
inline constexpr int kBlockAnswerWaitMs = 3000;
// How long the byte procedure lets the boot loader take to acknowledge a frame: as
// long as the serial driver may poll within one request, which the driver channel
// gives up after 3000 ms.
inline constexpr int kFrameAnswerWaitMs = 2500;
inline constexpr int kReportAnswerPollMs = 10;

// Sends every block of the file as one report to a controller that runs its boot
// loader, each only after the boot loader's answer to the one before said it was
// taken. 0 when every block was taken; 1 when the file cannot be opened or read or
// is not a whole flash file, in which case nothing is sent; kFlashStopped when a
// block was refused or not answered within kBlockAnswerWaitMs.
int32_t flashFileByReports(const std::string &fileName, FlashTransport &transport,
                           const FlashConsole &console);

struct HandshakeLimits {
    int tries = bootloader_control::kHandshakeTries;
    std::chrono::milliseconds time = bootloader_control::kHandshakeTime;
};

// Checks the controller's version against the file's, opens its boot loader and
// sends the file as framed pairs of blocks, then leaves the boot loader. 0 when
// every frame was acknowledged; kFlashStopped when a pair start was not answered
// ready or a frame not acknowledged (refused, or no answer within
// kFrameAnswerWaitMs), in which case the boot loader is not left; 255 on a version mismatch
// or a handshake the controller never completes; no result when the file cannot be
// opened or read or is not a whole flash file, in which case nothing is sent.
std::optional<int32_t> flashFileByBytes(const std::string &fileName, FlashTransport &transport,
                                        const FlashConsole &console, HandshakeLimits limits = {});

}  // namespace korvex::script
