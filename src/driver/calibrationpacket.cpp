/*
 * Checks and unpacks calibration packets: a check byte, a count byte, then five bytes for each
 * point. validPacket trims a request buffer to the one packet at its start, and packetPoints then
 * splits that packet without checking it again. Both rely on the same two sizes, and the check
 * byte is computed through a table built at compile time.
 */
#include "driver/calibrationpacket.h"

#include <array>

namespace korvex::driver {

namespace {

constexpr size_t kHeaderSize = 2;
constexpr size_t kPointSize = 5;

constexpr std::array<uint8_t, 256> makeCrcTable() {
    std::array<uint8_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value) {
        // Each round shifts one bit out on the right; for value 1 the eight rounds give 0x8C,
        // 0x46, 0x23, 0x9D, 0xC2, 0x61, 0xBC and 0x5E.
        unsigned crc = value;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? (crc >> 1) ^ 0x8C : crc >> 1;
        }
        table[value] = static_cast<uint8_t>(crc);
    }
    return table;
}

constexpr std::array<uint8_t, 256> kCrcTable = makeCrcTable();

// Twelve bits shifted left by four, high byte first; the low nibble carries nothing.
int32_t coordinateAt(const std::vector<uint8_t> &packet, size_t offset) {
    // Bytes 0x12 and 0x34 give 0x1234 >> 4 = 0x123, so a coordinate lies in 0..4095.
    return (packet[offset] << 8 | packet[offset + 1]) >> 4;
}

}  // namespace

uint8_t packetCheckByte(const uint8_t *data, size_t length) {
    uint8_t crc = 0x68;
    for (size_t i = 0; i < length; ++i) {
        crc = kCrcTable[crc ^ data[i]];
    }
    return crc;
}

std::optional<std::vector<uint8_t>> validPacket(const std::vector<uint8_t> &buffer) {
    if (buffer.size() < kHeaderSize) {
        return std::nullopt;
    }
    const size_t count = buffer[1];
    // A count of 2 gives 12 bytes; a longer buffer is accepted and its tail dropped.
    const size_t length = kHeaderSize + kPointSize * count;
    if (count == 0 || length > buffer.size()) {
        return std::nullopt;
    }
    // Covers the count and the points but not byte 0, which holds the expected value.
    if (packetCheckByte(buffer.data() + 1, length - 1) != buffer[0]) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<long>(length));
}

std::vector<PacketPoint> packetPoints(const std::vector<uint8_t> &packet) {
    std::vector<PacketPoint> points;
    for (size_t offset = kHeaderSize; offset + kPointSize <= packet.size(); offset += kPointSize) {
        points.push_back(PacketPoint{packet[offset], coordinateAt(packet, offset + 1),
                                     coordinateAt(packet, offset + 3)});
    }
    return points;
}

const std::vector<uint8_t> &defaultLinearizationTable() {
    static const std::vector<uint8_t> table = {0x0F, 0x04, 0x11, 0x00, 0x00, 0x00, 0x00, 0x1F,
                                               0x00, 0x00, 0xFF, 0xFF, 0xF1, 0xFF, 0xFF, 0x00,
                                               0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return table;
}

}  // namespace korvex::driver
