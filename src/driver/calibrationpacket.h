#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace korvex::driver {

// One point of a calibration packet: where it belongs on the display's 15 x 15 grid
// and the raw value measured there.
struct PacketPoint {
    uint8_t code = 0;  // column in the high nibble, row in the low nibble, 1..15 each
    int32_t x = 0;
    int32_t y = 0;
};

// The driver's own check of the packets it is sent: a CRC-8 with the reflected
// polynomial 0x8C and initial value 0x68 over the count and the points.
uint8_t packetCheckByte(const uint8_t *data, size_t length);

// The 5N + 2 bytes of the packet at the start of a request buffer, or nullopt when
// the buffer holds no valid packet: no points, more points than the buffer has room
// for, or a check byte that does not match.
std::optional<std::vector<uint8_t>> validPacket(const std::vector<uint8_t> &buffer);

// The points of a packet that validPacket accepted.
std::vector<PacketPoint> packetPoints(const std::vector<uint8_t> &packet);

// What a controller's linearization is when nothing else was ever stored: the four
// corners mapped onto themselves.
const std::vector<uint8_t> &defaultLinearizationTable();

}  // namespace korvex::driver
