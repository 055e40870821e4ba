/*
 * Holds one controller's identity, settings and touch screen, and keeps its scale matched to the
 * open reader.
 */
#include "driver/korvexd/usbcontroller.h"

namespace korvex::driver {

UsbController::UsbController(platform::input::ControllerDevice device, UsbDeviceEntry entry)
    : device_(std::move(device)), entry_(std::move(entry)) {
    // Both sets start equal; the service loads stored settings once the controller is in its list.
    current = stored = powerOnSettings();
}

std::string UsbController::instancePath() const {
    return usbInstancePath(entry_.instanceId);
}

// The display a controller is tied to before anything was stored, as the Windows
// driver reports it.
DriverSettings UsbController::powerOnSettings() const {
    DriverSettings settings;
    settings.displayName = "\\\\.\\DISPLAY1";
    return settings;
}

bool UsbController::sendByte(uint8_t) {
    return false;
}

std::optional<uint8_t> UsbController::pollReply() {
    return std::nullopt;
}

void UsbController::setReader(std::unique_ptr<platform::input::TouchReader> reader) {
    reader_ = std::move(reader);
    // A null reader leaves the last scale in place. A new one replaces it, so its out-of-range
    // count restarts at zero.
    if (reader_) {
        scale_ = RawScale({reader_->xRange().minimum, reader_->xRange().maximum},
                          {reader_->yRange().minimum, reader_->yRange().maximum});
    }
}

}  // namespace korvex::driver
