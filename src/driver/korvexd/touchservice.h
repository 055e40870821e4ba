#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "driver/activityclock.h"
#include "driver/korvexd/usbcontroller.h"
#include "driver/touchdriver.h"
#include "platform/input/controllerwatcher.h"
#include "platform/input/pointeroutput.h"

namespace korvex::platform {
class RegistryHive;
}

namespace korvex::driver {

// The USB touch driver over real controllers: it takes them as the watcher reports
// them, gives each its place in its list and its hive entries, reads their touch
// screens and moves the pointer. Requests come from the device's threads and touches
// from the caller's loop; one mutex keeps them apart.
class TouchService {
public:
    using Time = std::chrono::microseconds;
    // A controller that sends more reports than this within a second is storming: five
    // times what a healthy one sends.
    static constexpr uint64_t kStormReports = 500;

    // `pointer` may be null: touches are then reported to requests only.
    TouchService(const platform::RegistryHive &hive,
                 std::unique_ptr<platform::input::PointerOutput> pointer);
    ~TouchService();

    DriverAnswer request(uint32_t code, std::vector<uint8_t> buffer);
    // Every request and its status in the log, for looking into a program's dialogue
    // with the driver.
    void setLogRequests(bool logRequests) { logRequests_ = logRequests; }
    void apply(const platform::input::ControllerWatcher::Change &change);

    // The open touch screens, to wait on; each fd with its controller's ID.
    std::vector<std::pair<int, uint32_t>> touchScreens();
    // Reads what the controller's touch screen has.
    void readTouches(uint32_t id, Time now);
    // When a held finger may turn into a right click; advance() then.
    std::optional<Time> nextDeadline();
    void advance(Time now);

private:
    UsbController *byId(uint32_t id);
    UsbController *bySyspath(const std::string &syspath);
    void arrive(const platform::input::ControllerDevice &device);
    void leave(const std::string &syspath);
    void openTouchScreen(UsbController &controller);
    void writeList();
    // One position of the finger, in raw units, or its lift.
    void takeSample(UsbController &controller, MappedPoint raw, bool down, Time time);
    void notePace(UsbController &controller, size_t reports, Time now);
    void sendToPointer(const std::vector<PointerEvent> &events);
    uint32_t idFor(const std::string &port);

    std::mutex mutex_;
    const platform::RegistryHive &hive_;
    ActivityClock clock_;
    TouchDriver driver_;
    std::unique_ptr<platform::input::PointerOutput> pointer_;
    std::vector<std::unique_ptr<UsbController>> controllers_;  // by ID
    // A controller keeps its ID while it stays on its port, unplugged and plugged again.
    std::map<std::string, uint32_t> idsByPort_;
    bool listWritable_ = true;
    bool logRequests_ = false;
};

}  // namespace korvex::driver
