// Feeds arbitrary texts as the udev properties of a HID device and its input devices: the
// input's lines, in order, are HID_ID, HID_NAME, HID_PHYS, HID_UNIQ, the USB device's name
// and bcdDevice, then groups of four (NAME, PRODUCT, PROP, ABS) for each input device.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/controllerdevice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace korvex::platform::input;
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        start = end == std::string::npos ? text.size() + 1 : end + 1;
    }
    lines.resize(std::max<size_t>(lines.size(), 6));
    HidDeviceFacts facts;
    facts.syspath = "/sys/devices/virtual/misc/uhid/0003:2B6F:0001.0001";
    facts.sysname = "0003:2B6F:0001.0001";
    facts.hidId = lines[0];
    facts.hidName = lines[1];
    facts.hidPhys = lines[2];
    facts.hidUniq = lines[3];
    if (!lines[4].empty()) {
        facts.usbSysname = lines[4];
        facts.usbBcdDevice = lines[5];
    }
    facts.hidrawNodes = {"/dev/hidraw0"};
    for (size_t index = 6; index + 3 < lines.size(); index += 4) {
        facts.inputs.push_back({lines[index], "/dev/input/event" + std::to_string(index),
                                lines[index + 1], lines[index + 2], lines[index + 3]});
    }
    if (const auto device = describeController(facts)) {
        // Only the controller's own IDs pass, and its touch node is one of its inputs'.
        if (device->vendorId != kControllerVendorId || device->productId != kControllerProductId ||
            (!device->touchNode.empty() && device->touchNode.rfind("/dev/input/event", 0) != 0)) {
            __builtin_trap();
        }
    }
    for (unsigned bit = 0; bit < 200; bit += 13) {
        bitmaskHasBit(lines[0], bit);
    }
    return 0;
}
