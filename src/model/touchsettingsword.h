#pragma once

#include <cstdint>

namespace korvex::model {

// Touch mode and touch sound values as the device model keeps them.
inline constexpr uint32_t kTouchModeNormal = 0;
inline constexpr uint32_t kTouchModeDown = 0x10000000;
inline constexpr uint32_t kTouchModeUp = 0x00000010;
inline constexpr uint32_t kTouchSoundOff = 0;
inline constexpr uint32_t kTouchSoundSystemEvent = 0x40000000;
inline constexpr uint32_t kTouchSoundLegacyBeep = 0x00400000;

// A setter argument with every bit set leaves that value as it is.
inline constexpr uint32_t kLeaveUnchanged = 0xFFFFFFFF;

// The driver's touch settings word packs mode and sound among bits of its own;
// these keep the driver's other bits as the driver expects them.
uint32_t decodeTouchMode(uint32_t word);
uint32_t decodeTouchSound(uint32_t word);
uint32_t encodeTouchSettings(uint32_t word, uint32_t mode, uint32_t sound);

}  // namespace korvex::model
