#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvex::emu {

// The report descriptors the controllers give the kernel, and the input report of a
// finger. No report carries a report ID: each kind of report exists once per device.

// A controller in normal operation: a vendor collection (usage page 0xFF00, usage 1)
// with the one-byte command feature report, and a touch screen (digitizer page,
// usage 0x04) whose input report holds the tip switch, the contact identifier (its
// presence has the kernel's multitouch driver take the device: a direct touch screen
// named "<name> Touchscreen") and X, Y in raw units.
const std::vector<uint8_t> &controllerReportDescriptor();
// The boot loader: a vendor collection with a 64-byte input and a 64-byte output report.
const std::vector<uint8_t> &bootloaderReportDescriptor();

// The touch screen's input report: tip switch in bit 0, contact identifier 0, then X and
// Y as 16-bit little-endian values, clamped to the sensor's 0..4095.
std::vector<uint8_t> touchInputReport(bool down, int32_t x, int32_t y);

inline constexpr size_t kBootloaderReportBytes = 64;

}  // namespace korvex::emu
