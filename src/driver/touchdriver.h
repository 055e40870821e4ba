#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver/activityclock.h"
#include "driver/requestbuffer.h"
#include "driver/servedcontroller.h"

namespace korvex::platform {
class RegistryHive;
}

namespace korvex::driver {

// A touch driver: the requests it answers on its device, the settings it keeps per
// controller (in effect and stored under the controller's parameters key), its list
// of controllers in the hive and the touch reports it makes. It serves the
// controllers its host says it serves now; the host serialises every call.
class TouchDriver {
public:
    // The controllers the driver serves now, in its list order.
    using ServedList = std::function<std::vector<ServedController *>()>;
    // Waits between polls of a busy firmware, letting other callers in meanwhile;
    // false when the driver is stopping.
    using Pause = std::function<bool(int milliseconds)>;

    TouchDriver(const platform::RegistryHive &hive, ControllerKind kind, ActivityClock &clock,
                ServedList served);

    ControllerKind kind() const { return kind_; }
    bool ready() const { return ready_; }
    void setReady(bool ready) { ready_ = ready; }

    // One request with the caller's buffer. `addressed` is the controller it went to,
    // if any.
    DriverAnswer request(uint32_t code, std::vector<uint8_t> &buffer, const Pause &pause,
                         ServedController *&addressed);

    // The controller requests address: the one selected last, else the first served.
    ServedController *selected();
    // A controller that is gone for good is no longer the selected one.
    void forget(const ServedController &controller);
    // Position in the driver's list from 1; 0 when it is not served.
    int indexOf(const ServedController &controller);
    std::string parametersKeyOf(const ServedController &controller);

    // The driver's Enum list in the hive, rewritten from the served controllers; false
    // when the hive cannot be written.
    bool writeList();
    const char *enumKey() const;
    void removeList();
    // What the driver does when it starts serving a controller: its parameters key
    // exists and its stored settings are in effect.
    void loadStoredSettings(ServedController &controller);

    // A new touch report from the controller's finger (`touch.x`, `.y`, `.down`).
    // True when the report moved the pointer (outside calibration mode).
    bool newTouchReport(ServedController &controller, bool firstOfTouch);

private:
    DriverAnswer handleRequest(uint32_t code, std::vector<uint8_t> &buffer,
                               ServedController *&addressed);
    // Calibration, linearization and touch reports; nullopt for other requests.
    std::optional<DriverAnswer> calibrationRequest(uint32_t code, std::vector<uint8_t> &buffer,
                                                   ServedController &controller);
    DriverAnswer saveSettings(ServedController &controller, unsigned groups);
    DriverAnswer exchangeByte(ServedController &controller, const std::vector<uint8_t> &buffer,
                              const Pause &pause);

    const platform::RegistryHive &hive_;
    ControllerKind kind_;
    ActivityClock &clock_;
    ServedList served_;
    bool ready_ = true;
    // The controller selected last; nullptr until a selection.
    const ServedController *selected_ = nullptr;
};

}  // namespace korvex::driver
