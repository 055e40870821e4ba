#pragma once

#include <cstdint>

// USB identifiers of the controller family; every device shares the vendor ID.
namespace korvex::link {

inline constexpr uint16_t kVendorId = 0x2B6F;
// A USB controller in normal operation; takes command bytes as feature reports.
inline constexpr uint16_t kControllerProductId = 0x0001;
// The serial touch driver's virtual HID device, which carries its driver requests.
inline constexpr uint16_t kSerialTunnelProductId = 0x8100;
inline constexpr uint16_t kBootloaderProductId = 0xB007;

}  // namespace korvex::link
