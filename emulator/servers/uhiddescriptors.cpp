#include "servers/uhiddescriptors.h"

#include <algorithm>

namespace korvex::emu {

const std::vector<uint8_t> &controllerReportDescriptor() {
    static const std::vector<uint8_t> descriptor = {
        // The command-byte protocol: one feature report of one byte.
        0x06, 0x00, 0xFF,  // Usage Page (vendor 0xFF00)
        0x09, 0x01,        // Usage (1)
        0xA1, 0x01,        // Collection (Application)
        0x09, 0x01,        //   Usage (1): the command byte out, the reply byte in
        0x15, 0x00,        //   Logical Minimum (0)
        0x26, 0xFF, 0x00,  //   Logical Maximum (255)
        0x75, 0x08,        //   Report Size (8)
        0x95, 0x01,        //   Report Count (1)
        0xB1, 0x02,        //   Feature (Data, Variable, Absolute)
        0xC0,              // End Collection
        // The finger.
        0x05, 0x0D,        // Usage Page (Digitizer)
        0x09, 0x04,        // Usage (Touch Screen)
        0xA1, 0x01,        // Collection (Application)
        0x09, 0x22,        //   Usage (Finger)
        0xA1, 0x02,        //   Collection (Logical)
        0x09, 0x42,        //     Usage (Tip Switch)
        0x15, 0x00,        //     Logical Minimum (0)
        0x25, 0x01,        //     Logical Maximum (1)
        0x75, 0x01,        //     Report Size (1)
        0x95, 0x01,        //     Report Count (1)
        0x81, 0x02,        //     Input (Data, Variable, Absolute)
        0x95, 0x07,        //     Report Count (7)
        0x81, 0x03,        //     Input (Constant): padding to the byte
        0x09, 0x51,        //     Usage (Contact Identifier): the one finger, 0
        0x26, 0xFF, 0x00,  //     Logical Maximum (255)
        0x75, 0x08,        //     Report Size (8)
        0x95, 0x01,        //     Report Count (1)
        0x81, 0x02,        //     Input (Data, Variable, Absolute)
        0x05, 0x01,        //     Usage Page (Generic Desktop)
        0x09, 0x30,        //     Usage (X)
        0x09, 0x31,        //     Usage (Y)
        0x15, 0x00,        //     Logical Minimum (0)
        0x26, 0xFF, 0x0F,  //     Logical Maximum (4095)
        0x75, 0x10,        //     Report Size (16)
        0x95, 0x02,        //     Report Count (2)
        0x81, 0x02,        //     Input (Data, Variable, Absolute)
        0xC0,              //   End Collection
        0xC0,              // End Collection
    };
    return descriptor;
}

const std::vector<uint8_t> &bootloaderReportDescriptor() {
    static const std::vector<uint8_t> descriptor = {
        0x06, 0x00, 0xFF,  // Usage Page (vendor 0xFF00)
        0x09, 0x01,        // Usage (1)
        0xA1, 0x01,        // Collection (Application)
        0x15, 0x00,        //   Logical Minimum (0)
        0x26, 0xFF, 0x00,  //   Logical Maximum (255)
        0x75, 0x08,        //   Report Size (8)
        0x95, 0x40,        //   Report Count (64)
        0x09, 0x02,        //   Usage (2): the boot loader's answer
        0x81, 0x02,        //   Input (Data, Variable, Absolute)
        0x09, 0x03,        //   Usage (3): a command or a block
        0x91, 0x02,        //   Output (Data, Variable, Absolute)
        0xC0,              // End Collection
    };
    return descriptor;
}

std::vector<uint8_t> touchInputReport(bool down, int32_t x, int32_t y) {
    const auto raw = [](int32_t value) {
        return static_cast<uint16_t>(std::clamp<int32_t>(value, 0, 4095));
    };
    const uint16_t rawX = raw(x);
    const uint16_t rawY = raw(y);
    constexpr uint8_t kContact = 0;
    return {static_cast<uint8_t>(down ? 1 : 0), kContact,
            static_cast<uint8_t>(rawX & 0xFF),  static_cast<uint8_t>(rawX >> 8),
            static_cast<uint8_t>(rawY & 0xFF),  static_cast<uint8_t>(rawY >> 8)};
}

}  // namespace korvex::emu
