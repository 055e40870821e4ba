/*
 * Builds the byte packets that carry calibration points to the driver. The points are packed at 5
 * bytes each behind a check byte and a count, and the finished packet is copied into a request
 * buffer of fixed size.
 */
#include "model/calibrationpacket.h"

#include <algorithm>

namespace korvex::model {

namespace {
constexpr uint8_t kPacketCrcInitial = 0x68;

// Each entry is its own index run through eight shift steps, worked out at compile time; entry 1
// comes out as 0x5E.
constexpr std::array<uint8_t, 256> makeCrcTable() {
    std::array<uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value) {
        uint8_t crc = static_cast<uint8_t>(value);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? static_cast<uint8_t>((crc >> 1) ^ 0x8C)
                            : static_cast<uint8_t>(crc >> 1);
        }
        table[static_cast<size_t>(value)] = crc;
    }
    return table;
}
constexpr std::array<uint8_t, 256> kCrcTable = makeCrcTable();

// Keeps the low 12 bits, so 0x0ABC becomes the bytes 0xAB 0xC0; higher bits, such as those of a
// negative value, are dropped.
void appendCoordinate(std::vector<uint8_t> &packet, int32_t value) {
    const uint16_t shifted = static_cast<uint16_t>((value & 0x0FFF) << 4);
    packet.push_back(static_cast<uint8_t>(shifted >> 8));
    packet.push_back(static_cast<uint8_t>(shifted));
}
}  // namespace

// Passing an earlier result as initial continues the check over further data; with a length of 0
// it comes back unchanged.
uint8_t crc8(const uint8_t *data, size_t length, uint8_t initial) {
    uint8_t crc = initial;
    for (size_t i = 0; i < length; ++i) {
        crc = kCrcTable[crc ^ data[i]];
    }
    return crc;
}

std::vector<uint8_t> buildCalibrationPacket(const PointRecord *points, int count) {
    if (count < 0 || count > kMaxPacketPoints) {
        return {};
    }
    std::vector<uint8_t> packet;
    packet.reserve(2 + 5 * static_cast<size_t>(count));
    // Holds the place of the check byte, which can be computed only once the bytes behind it are
    // in.
    packet.push_back(0);
    packet.push_back(static_cast<uint8_t>(count));
    for (int i = 0; i < count; ++i) {
        packet.push_back(static_cast<uint8_t>(points[i].code));
        appendCoordinate(packet, points[i].x);
        appendCoordinate(packet, points[i].y);
    }
    packet[0] = crc8(packet.data() + 1, packet.size() - 1, kPacketCrcInitial);
    return packet;
}

std::array<uint8_t, kCalibrationRequestSize> calibrationRequest(
    const std::vector<uint8_t> &packet) {
    std::array<uint8_t, kCalibrationRequestSize> request{};
    // The smaller of the two sizes bounds the copy, so a longer packet is cut at the buffer's end
    // instead of running past it.
    std::copy_n(packet.begin(), std::min(packet.size(), request.size()), request.begin());
    return request;
}

const std::vector<uint8_t> &defaultLinearizationTable() {
    // The corners carry all ones, not 4095 shifted by 4: the driver knows this
    // exact table as "no linearization".
    static const std::vector<uint8_t> table = {0x0F, 0x04, 0x11, 0x00, 0x00, 0x00, 0x00, 0x1F,
                                               0x00, 0x00, 0xFF, 0xFF, 0xF1, 0xFF, 0xFF, 0x00,
                                               0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return table;
}

}  // namespace korvex::model
