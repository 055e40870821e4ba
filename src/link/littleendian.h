#pragma once

#include <cstdint>

// Driver request buffers carry their numbers little-endian whatever the host.
namespace korvex::link {

inline void storeU32(uint8_t *bytes, uint32_t value) {
    for (int index = 0; index < 4; ++index) {
        bytes[index] = static_cast<uint8_t>(value >> (8 * index));
    }
}

inline uint32_t loadU32(const uint8_t *bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace korvex::link
