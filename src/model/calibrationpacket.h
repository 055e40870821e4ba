#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/pointrecord.h"

namespace korvex::model {

// Calibration and linearization requests carry the packet in a buffer of this size.
inline constexpr size_t kCalibrationRequestSize = 500;
// 5 bytes a point plus check byte and count must fit the request buffer.
inline constexpr int kMaxPacketPoints = (kCalibrationRequestSize - 2) / 5;

// CRC-8 with the reflected 1-Wire polynomial 0x8C, table-driven.
uint8_t crc8(const uint8_t *data, size_t length, uint8_t initial);

// Check byte, point count, then per point the location code and the 12-bit raw x
// and y shifted left by 4, high byte first. Empty when count is negative or more
// points than a request can carry.
std::vector<uint8_t> buildCalibrationPacket(const PointRecord *points, int count);

// The 500-byte request buffer holding a packet, zero behind it.
std::array<uint8_t, kCalibrationRequestSize> calibrationRequest(const std::vector<uint8_t> &packet);

// The identity table of four corners sent before a plain calibration.
const std::vector<uint8_t> &defaultLinearizationTable();

}  // namespace korvex::model
