#pragma once

#include <cstdint>

// Requests both touch drivers answer, over the USB driver's device and over the
// serial driver's tunnel alike. Each is a device-type 0x22 control code with
// buffered transfer and any access.
namespace korvex::link {

inline constexpr uint32_t IOCTL_SELECT_CONTROLLER = 0x222010;
inline constexpr uint32_t IOCTL_GET_UNIT_NUMBER = 0x222058;
inline constexpr uint32_t IOCTL_LEAVE_CALIBRATION_MODE = 0x22207C;
inline constexpr uint32_t IOCTL_ENTER_CALIBRATION_MODE = 0x222080;
inline constexpr uint32_t IOCTL_EXCHANGE_BYTE = 0x222098;
inline constexpr uint32_t IOCTL_GET_CONTROLLER_COUNT = 0x2220C8;
inline constexpr uint32_t IOCTL_GET_CONTROLLER_LIST = 0x2220CC;
inline constexpr uint32_t IOCTL_GET_CONTROLLER_DISPLAY = 0x2220D0;
inline constexpr uint32_t IOCTL_GET_ACTIVITY = 0x2220E0;
inline constexpr uint32_t IOCTL_SET_LINEARIZATION = 0x222118;
inline constexpr uint32_t IOCTL_SET_EDGE_ACCELERATION = 0x222120;
inline constexpr uint32_t IOCTL_SET_CALIBRATION = 0x222128;
inline constexpr uint32_t IOCTL_READ_TOUCH_RAW = 0x22216C;
inline constexpr uint32_t IOCTL_CONVERT_POINT = 0x222170;
inline constexpr uint32_t IOCTL_READ_TOUCH_LINEARIZED = 0x222174;
inline constexpr uint32_t IOCTL_GET_LINEARIZATION = 0x222178;
inline constexpr uint32_t IOCTL_GET_DRIVER_READY = 0x22218C;
inline constexpr uint32_t IOCTL_SAVE_LINEARIZATION = 0x222190;
inline constexpr uint32_t IOCTL_SAVE_CALIBRATION = 0x222198;
inline constexpr uint32_t IOCTL_RELOAD_SETTINGS = 0x2221A0;
inline constexpr uint32_t IOCTL_SET_TOUCH_SETTINGS = 0x2221B0;
inline constexpr uint32_t IOCTL_SAVE_TOUCH_SETTINGS = 0x2221B8;
inline constexpr uint32_t IOCTL_GET_TOUCH_SETTINGS = 0x2221C0;
inline constexpr uint32_t IOCTL_SET_RIGHT_CLICK = 0x222218;
inline constexpr uint32_t IOCTL_GET_RIGHT_CLICK = 0x222220;
inline constexpr uint32_t IOCTL_SAVE_RIGHT_CLICK = 0x222228;
inline constexpr uint32_t IOCTL_SET_DISPLAY_AREA = 0x222240;
inline constexpr uint32_t IOCTL_SAVE_DISPLAY = 0x222250;
inline constexpr uint32_t IOCTL_SET_DISPLAY_NAME = 0x222258;
inline constexpr uint32_t IOCTL_APPLY_DISPLAY = 0x222260;

// Buffer sizes the drivers expect for the list and display requests.
inline constexpr uint32_t kControllerListSize = 255;
// Byte 0 of the list is the count, so no driver can serve more controllers than this; a
// larger count from a driver is taken as this many.
inline constexpr uint32_t kMostControllers = kControllerListSize - 1;
inline constexpr uint32_t kControllerDisplaySize = 100;

}  // namespace korvex::link
