#pragma once

#include <cstdint>

namespace korvex::driver {

// The touch drivers' device requests.
namespace ioctl {
inline constexpr uint32_t kSelectController = 0x222010;
inline constexpr uint32_t kGetUnitNumber = 0x222058;
inline constexpr uint32_t kLeaveCalibrationMode = 0x22207C;
inline constexpr uint32_t kEnterCalibrationMode = 0x222080;
inline constexpr uint32_t kExchangeByte = 0x222098;
inline constexpr uint32_t kGetControllerCount = 0x2220C8;
inline constexpr uint32_t kGetControllerList = 0x2220CC;
inline constexpr uint32_t kGetControllerDisplay = 0x2220D0;
inline constexpr uint32_t kGetActivity = 0x2220E0;
inline constexpr uint32_t kSetLinearization = 0x222118;
inline constexpr uint32_t kSetEdgeAcceleration = 0x222120;
inline constexpr uint32_t kSetCalibration = 0x222128;
inline constexpr uint32_t kReadTouchRaw = 0x22216C;
inline constexpr uint32_t kConvertPoint = 0x222170;
inline constexpr uint32_t kReadTouchLinearized = 0x222174;
inline constexpr uint32_t kGetLinearization = 0x222178;
inline constexpr uint32_t kGetDriverReady = 0x22218C;
inline constexpr uint32_t kSaveLinearization = 0x222190;
inline constexpr uint32_t kSaveCalibration = 0x222198;
inline constexpr uint32_t kReloadSettings = 0x2221A0;
inline constexpr uint32_t kSetTouchSettings = 0x2221B0;
inline constexpr uint32_t kSaveTouchSettings = 0x2221B8;
inline constexpr uint32_t kGetTouchSettings = 0x2221C0;
inline constexpr uint32_t kSetRightClick = 0x222218;
inline constexpr uint32_t kGetRightClick = 0x222220;
inline constexpr uint32_t kSaveRightClick = 0x222228;
inline constexpr uint32_t kSetDisplayArea = 0x222240;
inline constexpr uint32_t kSaveDisplay = 0x222250;
inline constexpr uint32_t kSetDisplayName = 0x222258;
inline constexpr uint32_t kApplyDisplay = 0x222260;
}  // namespace ioctl

// The IOCTL_ name of a code, or "UNKNOWN" for codes the drivers do not know.
const char *requestName(uint32_t code);

// Status codes the drivers report, numbered as the Windows errors they stand for.
namespace driver_status {
inline constexpr uint32_t kSuccess = 0;
inline constexpr uint32_t kInvalidFunction = 1;       // unknown request
inline constexpr uint32_t kNotReady = 21;             // driver not ready
inline constexpr uint32_t kGeneralFailure = 31;       // the controller did not take a byte
inline constexpr uint32_t kInvalidParameter = 87;     // unknown controller ID, bad data
inline constexpr uint32_t kInsufficientBuffer = 122;  // buffer too short for the request
inline constexpr uint32_t kNotConnected = 1167;       // no controller selected or present
}  // namespace driver_status

}  // namespace korvex::driver
