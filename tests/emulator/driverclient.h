#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/hid/hid.h"
#include "platform/system/driverdevice.h"
#include "platform/system/paths.h"
#include "setup/controllersetup.h"

namespace korvex::test {

// Sends a driver request the way the system does: to the USB driver's device, or
// through the serial driver's tunnel of feature reports. nullopt when it failed. The
// USB driver's answer is cut to the bytes it returned; the tunnel gives back the
// whole buffer.
inline std::optional<std::vector<uint8_t>> driverRequest(emu::ControllerKind kind, uint32_t code,
                                                         std::vector<uint8_t> buffer) {
    if (kind == emu::ControllerKind::Usb) {
        platform::SocketDriverDevice device(platform::driverSocketPath());
        uint32_t size = static_cast<uint32_t>(buffer.size());
        if (device.request(code, buffer.empty() ? nullptr : buffer.data(), size) !=
            platform::DriverDevice::Result::Done) {
            return std::nullopt;
        }
        buffer.resize(size);
        return buffer;
    }
    auto hid = platform::createSystemHid();
    auto tunnel = hid->openFirst(0x2B6F, 0x8100, platform::HidOpenMode::FeatureOnly);
    if (!tunnel) {
        return std::nullopt;
    }
    std::vector<uint8_t> report(buffer.size() + 9, 0);
    const uint32_t length = static_cast<uint32_t>(buffer.size());
    for (int i = 0; i < 4; ++i) {
        report[1 + static_cast<size_t>(i)] = static_cast<uint8_t>(code >> (8 * i));
        report[5 + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    }
    std::copy(buffer.begin(), buffer.end(), report.begin() + 9);
    if (tunnel->getFeatureReport(report.data(), report.size()) < 0) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(report.begin() + 9, report.end());
}

inline std::vector<uint8_t> u32Buffer(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

inline uint32_t u32Of(const std::vector<uint8_t> &buffer) {
    return uint32_t{buffer[0]} | uint32_t{buffer[1]} << 8 | uint32_t{buffer[2]} << 16 |
           uint32_t{buffer[3]} << 24;
}

}  // namespace korvex::test
