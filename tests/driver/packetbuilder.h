#pragma once

#include <cstdint>
#include <vector>

#include "driver/calibrationpacket.h"

namespace korvex::test {

// A calibration packet of these points, at the start of a zeroed request buffer of
// `bufferSize` bytes (just the packet when 0).
inline std::vector<uint8_t> packetOf(const std::vector<driver::PacketPoint> &points,
                                     size_t bufferSize = 0) {
    std::vector<uint8_t> packet{0, static_cast<uint8_t>(points.size())};
    for (const driver::PacketPoint &point : points) {
        packet.push_back(point.code);
        for (const int32_t value : {point.x, point.y}) {
            packet.push_back(static_cast<uint8_t>(value >> 4));
            packet.push_back(static_cast<uint8_t>(value << 4));
        }
    }
    packet[0] = driver::packetCheckByte(packet.data() + 1, packet.size() - 1);
    if (packet.size() < bufferSize) {
        packet.resize(bufferSize, 0);
    }
    return packet;
}

}  // namespace korvex::test
