/*
 * Reads and writes 32-bit numbers in request buffers and builds the answers that carry them or a
 * failure status.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "driver/requestcodes.h"

namespace korvex::driver {

struct DriverAnswer {
    uint32_t status = 0;
    std::vector<uint8_t> data;  // the bytes returned, at most the request's size
};

// Request buffers carry their numbers little-endian.
inline uint32_t readU32(const std::vector<uint8_t> &buffer, size_t offset = 0) {
    // The caller must ensure four bytes from offset, since indexing does not check. Widening
    // before the shift keeps a high top byte out of the sign bit.
    return uint32_t{buffer[offset]} | uint32_t{buffer[offset + 1]} << 8 |
           uint32_t{buffer[offset + 2]} << 16 | uint32_t{buffer[offset + 3]} << 24;
}

inline void writeU32(std::vector<uint8_t> &buffer, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        buffer[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline DriverAnswer failure(uint32_t status) {
    return DriverAnswer{status, {}};
}

inline DriverAnswer answerU32(const std::vector<uint8_t> &buffer, uint32_t value) {
    // Only the buffer's size matters here, as the room for the answer: three bytes give a failure
    // without data.
    if (buffer.size() < 4) {
        return failure(driver_status::kInsufficientBuffer);
    }
    DriverAnswer answer{0, std::vector<uint8_t>(4)};
    writeU32(answer.data, 0, value);
    return answer;
}

}  // namespace korvex::driver
