#pragma once

#include <cstdint>

namespace korvex::model {

// The controller's answer to it names its model (low six bits), which both identification
// and the capacitive command go by.
inline constexpr uint8_t kIdentifyCommand = 0x56;
// Answered with the running firmware's version (21 is 2.1).
inline constexpr uint8_t kFirmwareVersionCommand = 0x76;

}  // namespace korvex::model
