#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "driver/driversettings.h"
#include "driver/packetmapping.h"
#include "driver/touchreport.h"

namespace korvex::driver {

// Which driver serves a controller: the serial one or the USB one. They answer the
// same requests and differ in their names in the hive.
enum class ControllerKind { Serial, Usb };

// A controller as the driver sees it: what the device itself offers (identity and
// command bytes), implemented by the emulator's simulated firmware and by real
// devices, and what the driver keeps about it.
class ServedController {
public:
    virtual ~ServedController() = default;

    // The ID the driver lists and selects it by.
    virtual uint32_t id() const = 0;
    virtual uint32_t unit() const = 0;
    // Its instance path in the driver's Enum list.
    virtual std::string instancePath() const = 0;
    // What the driver holds for the controller before it read anything from the hive.
    virtual DriverSettings powerOnSettings() const = 0;

    // Command bytes: false / nullopt when the transfer failed. The reply is 0xFF while
    // the firmware is not ready.
    virtual bool sendByte(uint8_t byte) = 0;
    virtual std::optional<uint8_t> pollReply() = 0;
    // Changes whenever the device went away, so that a wait for its reply ends.
    virtual uint64_t generation() const = 0;

    DriverSettings current;
    DriverSettings stored;
    bool calibrationMode = false;
    uint32_t activity = 0;
    TouchState touch;
    // What the current calibration and linearization packets make of a point.
    PacketMapping calibrationMapping;
    PacketMapping linearizationMapping;
};

}  // namespace korvex::driver
