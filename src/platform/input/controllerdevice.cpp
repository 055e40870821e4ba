#include "platform/input/controllerdevice.h"

#include <charconv>
#include <string_view>

namespace korvex::platform::input {

namespace {

constexpr unsigned kDirectProperty = 0x01;  // INPUT_PROP_DIRECT
constexpr unsigned kAbsoluteX = 0x00;       // ABS_X
constexpr unsigned kTouchPositionX = 0x35;  // ABS_MT_POSITION_X
constexpr std::string_view kTouchScreenSuffix = " Touchscreen";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\n");
    return text.substr(first, last - first + 1);
}

std::optional<uint32_t> hexNumber(std::string_view text) {
    text = trimmed(text);
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Splits "a<separator>b<separator>c" into its fields.
std::vector<std::string_view> fields(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::optional<uint16_t> hex16(std::string_view text) {
    const auto value = hexNumber(text);
    if (!value || *value > 0xFFFF) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(*value);
}

bool isTouchScreen(const InputDeviceFacts &input) {
    return bitmaskHasBit(input.properties, kDirectProperty) &&
           (bitmaskHasBit(input.absolute, kAbsoluteX) ||
            bitmaskHasBit(input.absolute, kTouchPositionX));
}

bool hasTouchScreenName(const InputDeviceFacts &input) {
    const std::string_view name = input.name;
    return name.size() >= kTouchScreenSuffix.size() &&
           name.substr(name.size() - kTouchScreenSuffix.size()) == kTouchScreenSuffix;
}

// The kernel's multitouch driver names the touch screen "<name> Touchscreen" and may make
// further input devices for the same controller; a direct device with an X axis is a
// touch screen whatever its name, and the conventional name wins among several.
const InputDeviceFacts *touchScreenOf(const std::vector<InputDeviceFacts> &inputs) {
    const InputDeviceFacts *found = nullptr;
    for (const InputDeviceFacts &input : inputs) {
        if (input.eventNode.empty() || !isTouchScreen(input)) {
            continue;
        }
        if (!found || (hasTouchScreenName(input) && !hasTouchScreenName(*found))) {
            found = &input;
        }
    }
    return found;
}

std::optional<uint16_t> inputVersion(const InputDeviceFacts &input) {
    const auto parts = fields(input.product, '/');
    return parts.size() == 4 ? hex16(parts[3]) : std::nullopt;
}

// A device without a USB parent has no bcdDevice; its input devices carry the version
// the HID device was made with.
std::optional<uint16_t> versionOfInputs(const InputDeviceFacts *touchScreen,
                                        const std::vector<InputDeviceFacts> &inputs) {
    if (touchScreen) {
        return inputVersion(*touchScreen);
    }
    for (const InputDeviceFacts &input : inputs) {
        if (const auto version = inputVersion(input)) {
            return version;
        }
    }
    return std::nullopt;
}

std::string portOf(const HidDeviceFacts &facts) {
    for (const auto &candidate : {facts.usbSysname.value_or(""), facts.hidPhys, facts.hidUniq}) {
        if (!trimmed(candidate).empty()) {
            return std::string(trimmed(candidate));
        }
    }
    return facts.sysname;
}

}  // namespace

bool bitmaskHasBit(const std::string &mask, unsigned bit) {
    constexpr unsigned kWordBits = sizeof(unsigned long) * 8;
    const auto words = fields(trimmed(mask), ' ');
    const size_t fromEnd = bit / kWordBits;
    if (fromEnd >= words.size()) {
        return false;
    }
    std::string_view word = words[words.size() - 1 - fromEnd];
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    if (word.empty() || error != std::errc{} || end != word.data() + word.size()) {
        return false;
    }
    return (value >> (bit % kWordBits)) & 1UL;
}

std::optional<ControllerDevice> describeController(const HidDeviceFacts &facts) {
    const auto id = fields(facts.hidId, ':');
    if (id.size() != 3) {
        return std::nullopt;
    }
    const auto bus = hex16(id[0]);
    const auto vendor = hex16(id[1]);
    const auto product = hex16(id[2]);
    if (!bus || !vendor || !product || *vendor != kControllerVendorId ||
        *product != kControllerProductId) {
        return std::nullopt;
    }
    ControllerDevice device;
    device.syspath = facts.syspath;
    device.name = facts.hidName;
    device.bus = *bus;
    device.vendorId = *vendor;
    device.productId = *product;
    device.viaUsb = facts.usbSysname.has_value();
    device.port = portOf(facts);
    if (!facts.hidrawNodes.empty()) {
        device.hidrawNode = facts.hidrawNodes.front();
    }
    const InputDeviceFacts *touchScreen = touchScreenOf(facts.inputs);
    if (touchScreen) {
        device.touchNode = touchScreen->eventNode;
    }
    if (const auto bcd = facts.usbBcdDevice ? hex16(*facts.usbBcdDevice) : std::nullopt) {
        device.version = *bcd;
    } else if (const auto version = versionOfInputs(touchScreen, facts.inputs)) {
        device.version = *version;
    }
    return device;
}

}  // namespace korvex::platform::input
