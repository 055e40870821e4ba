#pragma once

#include <cstdint>
#include <vector>

#include "firmware/firmware.h"

namespace korvex::emu {

// The firmware's reply to each byte, in order.
inline std::vector<uint8_t> replies(Firmware &firmware, const std::vector<uint8_t> &bytes) {
    std::vector<uint8_t> answers;
    for (const uint8_t byte : bytes) {
        answers.push_back(firmware.receive(byte));
    }
    return answers;
}

}  // namespace korvex::emu
