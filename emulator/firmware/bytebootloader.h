#pragma once

#include <QJsonObject>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "firmware/flashmemory.h"
#include "setup/controllersetup.h"

namespace korvex::emu {

// The boot loader that takes firmware byte by byte. While the application runs it
// only watches for the four handshake commands in order (the first may come again
// at any time); the fourth opens it. Then it takes a pair start, answered ready,
// followed by a 67-byte frame (check byte, address high and low, 64 data bytes)
// whose last byte is acknowledged when the check byte matches and the frame lies
// in the flash, or by the three exit commands, the last of them acknowledged.
class ByteBootloader {
public:
    explicit ByteBootloader(BootloaderFaults faults = {}) : faults_(std::move(faults)) {}

    bool running() const { return running_; }
    // Runs again when there is no application to start.
    void resume() { running_ = true; }

    // The answer when the byte is the boot loader's; nothing when the firmware
    // answers it (everything while the application runs, apart from the
    // handshake, and the identification queries while the boot loader runs).
    // applicationBusy: the application is inside a frame, which takes the byte.
    std::optional<uint8_t> receive(uint8_t byte, bool applicationBusy, FlashMemory &flash);
    // True once after the exit commands: the application is to start.
    bool takeExit();
    // How long the answer just given stays hidden behind not-ready answers (a frame
    // whose write stalls); 0 for an answer that is there at once.
    int takeReplyDelayMs() { return std::exchange(replyDelayMs_, 0); }

    QJsonObject toJson() const;

private:
    std::optional<uint8_t> handshake(uint8_t byte, FlashMemory &flash);
    uint8_t frameByte(uint8_t byte, FlashMemory &flash);

    BootloaderFaults faults_;
    bool running_ = false;
    int framesSinceOpen_ = 0;
    int replyDelayMs_ = 0;
    size_t handshakeStep_ = 0;
    bool collecting_ = false;
    std::vector<uint8_t> frame_;
    bool exited_ = false;
    int handshakes_ = 0;
    int framesTaken_ = 0;
    int framesRefused_ = 0;
};

}  // namespace korvex::emu
