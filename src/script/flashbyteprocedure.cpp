#include <array>
#include <ostream>

#include "model/commandbytes.h"
#include "script/flashfile.h"
#include "script/flashfileload.h"
#include "script/flashoutput.h"
#include "script/flashprocedures.h"

namespace korvex::script {

namespace {

namespace control = bootloader_control;

constexpr uint8_t kCheckSeed = 0x48;
// One check byte, two address bytes and 64 data bytes make up the 67.
constexpr size_t kFrameSize = 67;
constexpr size_t kFrameDataOffset = 3;
// The detail lines number the second block's bytes from here on.
constexpr int kSecondBlockNumbering = 32;
constexpr int kPairPauseMs = 10;

// One round of the handshake; the first command goes twice when its first answer
// is not the expected one.
bool handshakeRound(FlashTransport &transport, const FlashConsole &console) {
    const auto &commands = control::kHandshakeCommands;
    const auto &answers = control::kHandshakeAnswers;
    uint8_t first = transport.sendByte(commands[0]);
    if (first != answers[0]) {
        first = transport.sendByte(commands[0]);
    }
    // The remaining commands go out even after a wrong first answer, so that each round runs
    // through the whole sequence and the detail line can show all four answers.
    const uint8_t second = transport.sendByte(commands[1]);
    const uint8_t third = transport.sendByte(commands[2]);
    const uint8_t fourth = transport.sendByte(commands[3]);
    if (console.debugLevel > 1) {
        writeFormatted(console.out, "%d %d %d %d\n", first, second, third, fourth);
    }
    return first == answers[0] && second == answers[1] && third == answers[2] &&
           fourth == answers[3];
}

// Runs at least one round, even with limits of zero, and gives up once either limit is reached.
// The time is looked at only between rounds, so a slow round can run past it. The steady clock
// keeps changes to the system time out of the measurement.
bool handshake(FlashTransport &transport, const FlashConsole &console,
               const HandshakeLimits &limits) {
    const auto start = std::chrono::steady_clock::now();
    for (int round = 1;; ++round) {
        if (handshakeRound(transport, console)) {
            return true;
        }
        if (round >= limits.tries || std::chrono::steady_clock::now() - start >= limits.time) {
            return false;
        }
        transport.sleepMs(control::kHandshakeRetryPauseMs);
    }
}

// Does no bounds check of its own. It relies on the file reader, which holds the data of a pair to
// 64 bytes, so that offset plus size stays within the 67-byte frame. The number passed in affects
// only the detail lines.
void copyBlockData(const FlashBlock &block, std::array<uint8_t, kFrameSize> &frame, size_t offset,
                   int firstNumber, const FlashConsole &console) {
    for (size_t index = 0; index < block.data.size(); ++index) {
        const uint8_t value = block.data[index];
        frame[offset + index] = value;
        if (console.debugLevel > 1) {
            writeFormatted(console.out, "Byte %2d: 0x%02X (%3d)\n",
                           firstNumber + static_cast<int>(index), value, value);
        }
    }
}

// Adds bytes 1 to 66 to the seed and keeps the low 8 bits. Byte 0 is left out because the result
// is stored there, and it may still hold the previous frame's check byte. If the other bytes sum
// to 0x100, the result is 0x48 again.
uint8_t checkByte(const std::array<uint8_t, kFrameSize> &frame) {
    unsigned sum = kCheckSeed;
    for (size_t index = 1; index < kFrameSize; ++index) {
        sum += frame[index];
    }
    return static_cast<uint8_t>(sum);
}

void reportStop(const FlashConsole &console, int pair) {
    writeFormatted(console.out,
                   "Flash stopped at frame %d (blocks %d and %d): the controller stays in its boot "
                   "loader for another try.\n",
                   pair, 2 * pair, 2 * pair + 1);
}

// True when every frame was acknowledged. A frame the boot loader did not take
// ends the transfer: what follows it would be written around a gap.
bool sendPairs(const FlashFile &file, FlashTransport &transport, const FlashConsole &console) {
    const int pairCount = static_cast<int>(file.blocks.size() / 2);
    // Bytes that a pair's data does not reach keep what the pair before left.
    std::array<uint8_t, kFrameSize> frame{};
    for (int pair = 0; pair < pairCount; ++pair) {
        const FlashBlock &first = file.blocks[2 * static_cast<size_t>(pair)];
        const FlashBlock &second = file.blocks[2 * static_cast<size_t>(pair) + 1];
        const uint8_t start = transport.sendByte(control::kPairStart);
        if (start != control::kReadyAnswer) {
            writeFormatted(console.out, "Error 1: 0x%02X\n", start);
            reportStop(console, pair);
            return false;
        }
        frame[1] = first.addressHigh;
        frame[2] = first.addressLow;
        copyBlockData(first, frame, kFrameDataOffset, 0, console);
        copyBlockData(second, frame, kFrameDataOffset + first.data.size(), kSecondBlockNumbering,
                      console);
        frame[0] = checkByte(frame);
        for (size_t index = 0; index + 1 < kFrameSize; ++index) {
            transport.sendByte(frame[index]);
            writeFormatted(console.out, "%3d/%3d ", pair + 1, pairCount);
            writeProgressBar(console, 70, static_cast<int>(index), 65);
        }
        writeFormatted(console.out, "\n");
        const uint8_t taken = transport.sendByteWaiting(frame[kFrameSize - 1], kFrameAnswerWaitMs);
        if (taken != control::kAcknowledgement) {
            writeFormatted(console.out, "Block %d error! (0x%02X)\n", pair, taken);
            reportStop(console, pair);
            return false;
        }
        transport.sleepMs(kPairPauseMs);
    }
    return true;
}

// Sends the exit commands whatever the ready answer was, and judges the exit by the answer to the
// last command alone.
void leaveBootloader(FlashTransport &transport, const FlashConsole &console) {
    if (transport.sendByte(control::kPairStart) != control::kReadyAnswer) {
        writeFormatted(console.out, "Error in exit block.\n");
    }
    const auto &exit = control::kExitCommands;
    transport.sendByte(exit[0]);
    transport.sendByte(exit[1]);
    const uint8_t last = transport.sendByte(exit[2]);
    if (last != control::kAcknowledgement) {
        writeFormatted(console.out, "Legacy flash exit... (0x%02X)\n", last);
    }
}

}  // namespace

std::optional<int32_t> flashFileByBytes(const std::string &fileName, FlashTransport &transport,
                                        const FlashConsole &console, HandshakeLimits limits) {
    if (console.debugLevel > 0) {
        writeFormatted(console.out, "Flashing \"%s\"\n", fileName.c_str());
    }
    const FlashFileSource source{
        kMaxByteFlashFileName, FlashLayout::Frames, "File opened!",
        [&console](const std::string &message) { console.err << message << '\n'; }};
    const auto file = loadFlashFile(fileName, source, console);
    if (!file) {
        return std::nullopt;
    }
    const uint8_t fileVersion = static_cast<uint8_t>(file->version);
    if (console.debugLevel > 0) {
        writeFormatted(console.out, "Update for Version: 0x%02X\n", fileVersion);
    }
    const uint8_t controllerVersion = transport.sendByte(model::kFirmwareVersionCommand);
    if (console.debugLevel > 0) {
        writeFormatted(console.out, "Controller Version: 0x%02X\n", controllerVersion);
    }
    if (controllerVersion != fileVersion) {
        if (console.debugLevel > 0) {
            writeFormatted(console.out, "Versions do not match, aborting.\n");
        }
        return 255;
    }
    if (console.debugLevel > 0) {
        writeFormatted(console.out, "Versions match, flashing.\n");
    }
    if (console.debugLevel > 1) {
        writeFormatted(console.out, "%d blocks:\n", static_cast<int>(file->blocks.size()));
    }
    if (!handshake(transport, console, limits)) {
        if (console.debugLevel > 0) {
            writeFormatted(console.out, "The boot loader does not answer, aborting.\n");
        }
        return 255;
    }
    if (!sendPairs(*file, transport, console)) {
        return kFlashStopped;
    }
    leaveBootloader(transport, console);
    return 0;
}

}  // namespace korvex::script
