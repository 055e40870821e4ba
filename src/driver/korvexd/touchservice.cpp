/*
 * Keeps the set of present controllers and carries their touches to the pointer device. Watcher
 * changes add, update or remove controllers; each reading of a touch screen is scaled to raw
 * units, handed to the driver to be placed, turned into screen pixels and passed to the
 * controller's pointer behaviour, whose events go to the output. Requests work on the same
 * controllers and settings from other threads. The public methods that touch this state take the
 * mutex and the private ones expect it held, so a private method must not call a public one that
 * locks: the mutex is not recursive.
 */
#include "driver/korvexd/touchservice.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "driver/korvexd/log.h"
#include "driver/requestcodes.h"
#include "platform/hive/registry.h"

namespace korvex::driver {

using platform::input::ControllerDevice;
using platform::input::ControllerWatcher;
using platform::input::PointerOutput;

namespace {

std::string named(const UsbController &controller) {
    return "controller " + std::to_string(controller.id()) + " (" + controller.device().syspath +
           ")";
}

// The codes whose failure request() logs even when request logging is off.
bool isSave(uint32_t code) {
    switch (code) {
        case ioctl::kSaveTouchSettings:
        case ioctl::kSaveRightClick:
        case ioctl::kSaveCalibration:
        case ioctl::kSaveLinearization:
        case ioctl::kSaveDisplay:
        case ioctl::kSetEdgeAcceleration:
            return true;
        default:
            return false;
    }
}

PointerSettings pointerSettingsOf(const DriverSettings &settings) {
    PointerSettings pointer;
    pointer.touchSettings = settings.touchSettings;
    pointer.rightClickDelay = settings.rightClickDelay;
    pointer.rightClickArea = settings.rightClickArea;
    pointer.edgeAcceleration = settings.edgeAcceleration;
    // An area that yields no geometry falls back to the default one, so the pointer settings are
    // complete in either case.
    pointer.display = displayGeometryFromArea(settings.displayArea).value_or(DisplayGeometry{});
    return pointer;
}

}  // namespace

TouchService::TouchService(const platform::RegistryHive &hive,
                           std::unique_ptr<PointerOutput> pointer)
    : hive_(hive),
      driver_(hive, ControllerKind::Usb, clock_,
              [this] {
                  // Built anew on each call, so the driver sees the controllers of that moment. It
                  // takes no lock and counts on the caller's. The vector it reads is constructed
                  // after driver_, so it may be called only once all members exist.
                  std::vector<ServedController *> served;
                  for (const auto &controller : controllers_) {
                      served.push_back(controller.get());
                  }
                  return served;
              }),
      pointer_(std::move(pointer)) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Writes the list while it is still empty, before any controller arrives.
    writeList();
}

TouchService::~TouchService() = default;

DriverAnswer TouchService::request(uint32_t code, std::vector<uint8_t> buffer) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Filled in by the driver with the controller a request concerns; it may stay null, hence the
    // test before it is used.
    ServedController *addressed = nullptr;
    // Command bytes are refused at once, so nothing here ever waits for a firmware.
    const DriverAnswer answer = driver_.request(
        code, buffer, [](int) { return false; }, addressed);
    if (logRequests_) {
        logLine(std::string(requestName(code)) + " (" + std::to_string(buffer.size()) +
                " bytes): status " + std::to_string(answer.status));
    }
    if (answer.status == driver_status::kSuccess && addressed &&
        (code == ioctl::kEnterCalibrationMode || code == ioctl::kLeaveCalibrationMode)) {
        // The cast holds because the constructor's lambda hands the driver nothing but
        // UsbControllers.
        logLine(named(*static_cast<UsbController *>(addressed)) +
                (code == ioctl::kEnterCalibrationMode ? " enters" : " leaves") +
                " calibration mode");
    }
    if (isSave(code) && answer.status != driver_status::kSuccess) {
        logLine(std::string(requestName(code)) + " failed with status " +
                std::to_string(answer.status) + ": the settings could not be stored in the hive " +
                hive_.filePath());
    }
    return answer;
}

// The result points into controllers_ and is good only while the mutex is held and leave() has not
// erased the controller.
UsbController *TouchService::byId(uint32_t id) {
    for (const auto &controller : controllers_) {
        if (controller->id() == id) {
            return controller.get();
        }
    }
    return nullptr;
}

UsbController *TouchService::bySyspath(const std::string &syspath) {
    for (const auto &controller : controllers_) {
        if (controller->device().syspath == syspath) {
            return controller.get();
        }
    }
    return nullptr;
}

void TouchService::apply(const ControllerWatcher::Change &change) {
    std::lock_guard<std::mutex> lock(mutex_);
    switch (change.kind) {
        case ControllerWatcher::ChangeKind::Arrived:
            arrive(change.device);
            break;
        case ControllerWatcher::ChangeKind::Changed:
            if (UsbController *controller = bySyspath(change.device.syspath)) {
                // Compared before setDevice() overwrites the old node. With the node unchanged the
                // open reader stays, so other changes to the device do not interrupt a touch.
                const bool newTouchScreen =
                    change.device.touchNode != controller->device().touchNode;
                controller->setDevice(change.device);
                if (newTouchScreen) {
                    openTouchScreen(*controller);
                }
            } else {
                // A change to a device not in the list counts as its arrival.
                arrive(change.device);
            }
            break;
        case ControllerWatcher::ChangeKind::Removed:
            leave(change.device.syspath);
            break;
    }
}

// The smallest ID no other controller has, unless the port had one before.
uint32_t TouchService::idFor(const std::string &port) {
    std::set<uint32_t> taken;
    for (const auto &controller : controllers_) {
        taken.insert(controller->id());
    }
    const auto remembered = idsByPort_.find(port);
    // A remembered ID may have gone to another port meanwhile. If port A had 1, was unplugged, and
    // port B then took 1, A comes back as 2, and 2 is what is remembered for it from then on.
    if (remembered != idsByPort_.end() && taken.count(remembered->second) == 0) {
        return remembered->second;
    }
    uint32_t id = 1;
    while (taken.count(id) != 0) {
        ++id;
    }
    idsByPort_[port] = id;
    return id;
}

void TouchService::arrive(const ControllerDevice &device) {
    // A second arrival of the same device changes nothing.
    if (bySyspath(device.syspath)) {
        return;
    }
    const uint32_t id = idFor(device.port);
    if (id > 255) {
        logLine("ignoring " + device.syspath + ": the driver's list holds 255 controllers");
        return;
    }
    auto controller = std::make_unique<UsbController>(device, UsbDeviceEntry::forId(id));
    // The reference survives the push and the sort: these move the owning pointers, not the
    // controller itself.
    UsbController &added = *controller;
    controllers_.push_back(std::move(controller));
    // A newcomer can have a lower ID than those present, as when port 1's controller returns while
    // 2 and 3 are in use.
    std::sort(controllers_.begin(), controllers_.end(),
              [](const auto &a, const auto &b) { return a->id() < b->id(); });
    logLine("serving " + named(added) + " on port " + device.port);
    writeList();
    // A failed write is only logged; the controller is served all the same.
    if (!writeUsbDeviceKey(hive_, added.entry())) {
        logLine("cannot write the device key of " + named(added) + " to the hive " +
                hive_.filePath());
    }
    driver_.loadStoredSettings(added);
    openTouchScreen(added);
}

void TouchService::leave(const std::string &syspath) {
    UsbController *controller = bySyspath(syspath);
    if (!controller) {
        return;
    }
    logLine(named(*controller) + " is gone");
    if (controller->touch.down || controller->pointer.fingerDown()) {
        // Unplugged mid-touch: the finger lifts where it was.
        const auto now =
            std::chrono::duration_cast<Time>(std::chrono::steady_clock::now().time_since_epoch());
        // The lift has to pass through the usual path while the controller is still known to the
        // driver, so that a button held by this finger is released.
        takeSample(*controller, {controller->touch.x, controller->touch.y}, false, now);
    }
    // The driver lets go of the controller before the erase destroys it. The list is written last,
    // so that it no longer holds the one that left.
    driver_.forget(*controller);
    controllers_.erase(std::find_if(controllers_.begin(), controllers_.end(),
                                    [controller](const auto &c) { return c.get() == controller; }));
    writeList();
}

void TouchService::openTouchScreen(UsbController &controller) {
    // The old reader goes first. If there is no node, or opening it fails, the controller stays in
    // the list without a touch screen.
    controller.setReader(nullptr);
    const std::string &node = controller.device().touchNode;
    if (node.empty()) {
        return;
    }
    std::string error;
    auto reader = platform::input::TouchReader::open(node, error);
    if (!reader) {
        logLine("cannot read the touch screen " + node + " of " + named(controller) + ": " + error);
        return;
    }
    logLine("reading " + node + " for " + named(controller) + " (x " +
            std::to_string(reader->xRange().minimum) + ".." +
            std::to_string(reader->xRange().maximum) + ", y " +
            std::to_string(reader->yRange().minimum) + ".." +
            std::to_string(reader->yRange().maximum) + ")");
    controller.setReader(std::move(reader));
}

void TouchService::writeList() {
    const bool written = driver_.writeList();
    // Only the step from working to failing is logged: three failures in a row give one line, and
    // a success in between allows another.
    if (!written && listWritable_) {
        logLine(std::string("cannot write the driver's list ") + driver_.enumKey() +
                " to the hive " + hive_.filePath());
    }
    listWritable_ = written;
}

std::vector<std::pair<int, uint32_t>> TouchService::touchScreens() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::pair<int, uint32_t>> screens;
    for (const auto &controller : controllers_) {
        // Controllers without an open reader are left out, so that the caller does not wait on a
        // dead descriptor.
        if (controller->reader() && !controller->reader()->closed()) {
            screens.emplace_back(controller->reader()->fd(), controller->id());
        }
    }
    return screens;
}

void TouchService::readTouches(uint32_t id, Time now) {
    std::lock_guard<std::mutex> lock(mutex_);
    UsbController *controller = byId(id);
    if (!controller || !controller->reader()) {
        return;
    }
    std::vector<platform::input::TouchSample> samples;
    std::string error;
    controller->reader()->read(samples, error);
    // Handled before the reader is checked for closing, so that samples read ahead of a failure
    // still count.
    for (const auto &sample : samples) {
        takeSample(*controller, controller->scale().raw(sample.x, sample.y), sample.down,
                   sample.time);
    }
    // Collected once per read, so a batch with twenty stray positions gives one line, not twenty.
    if (const uint64_t outside = controller->scale().takeOutOfRange()) {
        logLine(named(*controller) + " reported " + std::to_string(outside) +
                " position(s) outside its axis ranges; they were clamped to the edge");
    }
    notePace(*controller, samples.size(), now);
    if (controller->reader()->closed()) {
        logLine("stopped reading the touch screen of " + named(*controller) + ": " + error);
        // Without a reader the controller drops out of touchScreens(), while it remains in the
        // list and answers requests.
        controller->setReader(nullptr);
    }
}

// A storm of reports is served all the same (each is cheap); it is worth one line a
// second in the log, since a healthy controller reports every 10 ms.
void TouchService::notePace(UsbController &controller, size_t reports, Time now) {
    const uint64_t nowUs = static_cast<uint64_t>(now.count());
    // A window does not slide: it starts with the first read that comes a second or more after the
    // previous start, and the count then begins again.
    if (nowUs - controller.windowStart >= 1000000) {
        controller.windowStart = nowUs;
        controller.windowReports = 0;
        controller.stormReported = false;
    }
    controller.windowReports += reports;
    // Exactly 500 reports are still accepted. With reads of 60 reports each, the ninth brings the
    // count to 540 and logs the line; later ones in that window stay silent.
    if (controller.windowReports > kStormReports && !controller.stormReported) {
        logLine(named(controller) + " sends a storm of reports: more than " +
                std::to_string(kStormReports) + " within a second");
        controller.stormReported = true;
    }
}

void TouchService::takeSample(UsbController &controller, MappedPoint raw, bool down, Time time) {
    const bool wasDown = controller.touch.down;
    // A lift with no finger down, neither in the touch state nor in the pointer behaviour, has
    // nothing to end.
    if (!down && !wasDown && !controller.pointer.fingerDown()) {
        return;
    }
    controller.touch.x = raw.x;
    controller.touch.y = raw.y;
    controller.touch.down = down;
    // The last argument is true only for the first sample of a touch. The driver is asked for the
    // lift too, but not when just the pointer behaviour still holds a finger.
    const bool placed = (down || wasDown) && driver_.newTouchReport(controller, down && !wasDown);
    // In calibration mode the pointer stays put; a finger that went down before still
    // lifts, so that no button stays held.
    if (!placed && (down || !controller.pointer.fingerDown())) {
        return;
    }
    // Taken afresh for each sample, so that settings changed by a request apply from the next
    // sample on.
    controller.pointer.setSettings(pointerSettingsOf(controller.current));
    const DisplayGeometry &display = controller.pointer.settings().display;
    const MappedPoint &pointer = controller.touch.pointer;
    // The position's share of 4095 is laid over the display: with left 1920 and width 1920,
    // position 1000 lands at 1920 + 468.86, rounded to 2389.
    const int x = static_cast<int>(std::lround(display.left + display.width * pointer.x / 4095.0));
    const int y = static_cast<int>(std::lround(display.top + display.height * pointer.y / 4095.0));
    sendToPointer(controller.pointer.touch(x, y, down, time));
}

std::optional<TouchService::Time> TouchService::nextDeadline() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<Time> next;
    for (const auto &controller : controllers_) {
        const auto deadline = controller->pointer.deadline();
        // The earliest deadline wins, since the caller waits for one time only; no value means no
        // controller needs a wake-up.
        if (deadline && (!next || *deadline < *next)) {
            next = deadline;
        }
    }
    return next;
}

void TouchService::advance(Time now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Every controller is asked, not just the one whose deadline woke the caller, as several may
    // be due at once.
    for (const auto &controller : controllers_) {
        sendToPointer(controller->pointer.advance(now));
    }
}

void TouchService::sendToPointer(const std::vector<PointerEvent> &events) {
    // Without an output the events are dropped here, at the very end, so the touch state that
    // requests see is kept up all the same.
    if (!pointer_) {
        return;
    }
    for (const PointerEvent &event : events) {
        const auto button = event.button == PointerEvent::Button::Right
                                ? PointerOutput::Button::Right
                                : PointerOutput::Button::Left;
        bool written = true;
        switch (event.kind) {
            case PointerEvent::Kind::Move:
                written = pointer_->moveTo(event.x, event.y);
                break;
            case PointerEvent::Kind::Press:
                written = pointer_->press(button, event.x, event.y);
                break;
            case PointerEvent::Kind::Release:
                written = pointer_->release(button, event.x, event.y);
                break;
        }
        // The remaining events are still tried, so that a release is not lost because a move
        // before it failed.
        if (!written) {
            logLine("cannot write to the pointer device");
        }
    }
}

}  // namespace korvex::driver
