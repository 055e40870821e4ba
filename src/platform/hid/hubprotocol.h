#pragma once

#include <cstdint>

// The emulator's HID hub: a Unix stream socket (KORVEX_RUNTIME_DIR/hid). Every call
// is one round trip of two messages (see wire.h: u32 length, then the body).
//
//   request body: u8 opcode, then the opcode's arguments
//   reply body:   i32 status (>= 0 success, bytes transferred where that applies;
//                 -1 failure), then the opcode's results; a failed reply carries
//                 an error text (wire text) instead.
//
// A connection starts unbound. kEnumerate may be sent on any connection. kOpen
// binds the connection to one device for the rest of its life, as a HID handle;
// the device calls are valid only on a bound connection. Closing the connection
// closes the device.
//
// Statuses and results of the device calls, as the client checks them:
//   - kSendFeatureReport, kWriteOutputReport: status = bytes written (report ID
//     included), no results.
//   - kGetFeatureReport: status = bytes read including the report ID; the results
//     are exactly those bytes, report ID first, never more than the buffer length
//     asked for.
//   - kReadInputReport: status = bytes of the report (no report ID), the results
//     exactly those bytes, never more than the maximum length; status 0 and no
//     results when none came within the wait.
//   - kOpen: status 0, no results; a path that names no device fails.
// A reply whose status disagrees with its results is malformed. The client gives a
// call 3000 ms (kReadInputReport: the wait plus 3000 ms, no limit for -1); after a
// time-out or a malformed reply it closes the connection, since a late reply would
// be taken for the next call's. Trailing bytes after a call's results are ignored.
namespace korvex::platform::hub {

enum Opcode : uint8_t {
    // args: u16 vendor ID, u16 product ID (0 matches any)
    // results: u32 count, then per device: text path, u16 vendor, u16 product,
    //          u16 version number, text product string (UTF-8)
    kEnumerate = 1,
    // args: u8 open mode (0 feature only, 1 read/write), text path
    kOpen = 2,
    // args: the report bytes (report ID first) to the end of the body
    kSendFeatureReport = 3,
    // args: u32 buffer length, the buffer (report ID first); results: the bytes read
    kGetFeatureReport = 4,
    // args: the report bytes (report ID first)
    kWriteOutputReport = 5,
    // args: u32 maximum length, i32 wait in milliseconds (0 none, -1 until one comes)
    // results: the report bytes without report ID (status 0: none waiting)
    kReadInputReport = 6,
    // results: text product string (UTF-8)
    kGetProductString = 7,
    // results: u16 vendor, u16 product, u16 version number
    kGetAttributes = 8,
};

inline constexpr uint8_t kOpenFeatureOnly = 0;
inline constexpr uint8_t kOpenReadWrite = 1;

// Hub device paths imitate Windows HID interface paths so the driver-key lookup
// works on them unchanged, e.g. \\?\hid#vid_2b6f&pid_0001#7&1a2b3c4d&0&0000#{...}.
inline constexpr const char *kPathPrefix = "\\\\?\\hid#vid_";

}  // namespace korvex::platform::hub
