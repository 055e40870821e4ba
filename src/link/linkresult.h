#pragma once

#include <cstdint>

// Results of the link operations and of the device model's routing.
namespace korvex::link {

inline constexpr int32_t kLinkDone = 0;
// No current controller, no device in this mode, or a reply buffer too small for a
// boot loader report.
inline constexpr int32_t kLinkNothingToTalkTo = 1;
inline constexpr int32_t kLinkDriverCannotOpen = 8;
// A Vantro controller that does not speak the byte protocol.
inline constexpr int32_t kLinkVantroController = 10;
// A command-byte exchange failed, or a controller index is out of range.
inline constexpr int32_t kLinkExchangeFailed = 32;
// A driver request failed, or the controller's kind is neither serial nor USB.
inline constexpr int32_t kLinkRequestFailed = 64;
// A single transfer inside the serial tunnel or the driver device failed.
inline constexpr int32_t kLinkTransferFailed = 128;

}  // namespace korvex::link
