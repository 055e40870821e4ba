#pragma once

#include <array>
#include <chrono>
#include <cstdint>

// The one-byte values that steer the boot loader of controllers flashed byte by
// byte. The controller's boot loader knows the same values; none of them is a
// command the running firmware answers otherwise, and none of the answers is 0xFF
// (not ready), 0xCC (no reply) or 0xFE (refused).
namespace korvex::script::bootloader_control {

inline constexpr std::array<uint8_t, 4> kHandshakeCommands = {0xB1, 0xB2, 0xB3, 0xB4};
inline constexpr std::array<uint8_t, 4> kHandshakeAnswers = {0x4B, 0x56, 0x58, 0x52};
inline constexpr uint8_t kReadyAnswer = kHandshakeAnswers[3];
inline constexpr uint8_t kPairStart = 0xBA;
inline constexpr uint8_t kAcknowledgement = 0x06;
// The second and third make an address above the application area, so the boot
// loader never takes a frame's start for the exit.
inline constexpr std::array<uint8_t, 3> kExitCommands = {0xE0, 0xE5, 0xE7};

// A controller that keeps giving wrong handshake answers is given up after this
// many rounds or this long, whichever comes first.
inline constexpr int kHandshakeTries = 20;
inline constexpr std::chrono::milliseconds kHandshakeTime{15000};
inline constexpr int kHandshakeRetryPauseMs = 500;

}  // namespace korvex::script::bootloader_control
