#pragma once

#include <memory>
#include <optional>
#include <string>

#include "driver/deviceentries.h"
#include "driver/korvexd/rawscale.h"
#include "driver/pointerbehaviour.h"
#include "driver/servedcontroller.h"
#include "platform/input/controllerdevice.h"
#include "platform/input/touchreader.h"

namespace korvex::driver {

// A real USB controller the driver serves: its identity in the driver's list, its
// touch screen (grabbed while open) and how its touches become pointer input. Command
// bytes do not pass through here: the program talks to the firmware over hidraw.
class UsbController : public ServedController {
public:
    UsbController(platform::input::ControllerDevice device, UsbDeviceEntry entry);

    uint32_t id() const override { return entry_.id; }
    uint32_t unit() const override { return entry_.id - 1; }
    std::string instancePath() const override;
    DriverSettings powerOnSettings() const override;
    bool sendByte(uint8_t byte) override;
    std::optional<uint8_t> pollReply() override;
    uint64_t generation() const override { return 1; }

    const platform::input::ControllerDevice &device() const { return device_; }
    void setDevice(platform::input::ControllerDevice device) { device_ = std::move(device); }
    const UsbDeviceEntry &entry() const { return entry_; }

    // The touch screen, once the kernel made its node and it could be grabbed.
    platform::input::TouchReader *reader() { return reader_.get(); }
    void setReader(std::unique_ptr<platform::input::TouchReader> reader);
    std::unique_ptr<platform::input::TouchReader> takeReader() { return std::move(reader_); }
    RawScale &scale() { return scale_; }

    PointerBehaviour pointer;
    // Reports in the current one-second window, for the report-storm warning.
    uint64_t windowStart = 0;
    uint64_t windowReports = 0;
    bool stormReported = false;

private:
    platform::input::ControllerDevice device_;
    UsbDeviceEntry entry_;
    std::unique_ptr<platform::input::TouchReader> reader_;
    RawScale scale_{{}, {}};
};

}  // namespace korvex::driver
