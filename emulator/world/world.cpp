#include "world/world.h"

#include <QJsonArray>
#include <algorithm>
#include <chrono>
#include <thread>

#include "controller/screenmount.h"
#include "driver/desktoparea.h"
#include "platform/hive/registry.h"
#include "setup/scenario.h"

namespace korvex::emu {

World::DriverState::DriverState(World &world, ControllerKind kind)
    : driver(world.hive_, kind, world.activityClock_, [&world, kind] {
          const std::vector<EmulatedController *> served = world.servedBy(kind);
          return std::vector<driver::ServedController *>(served.begin(), served.end());
      }) {}

World::World(Scenario scenario, const platform::RegistryHive &hive)
    : hive_(hive), usb_(*this, ControllerKind::Usb), serial_(*this, ControllerKind::Serial) {
    usb_.setup = scenario.usb;
    serial_.setup = scenario.serial;
    usb_.driver.setReady(usb_.setup.ready);
    serial_.driver.setReady(serial_.setup.ready);
    int position = 0;
    for (ControllerSetup &setup : scenario.controllers) {
        activityClock_.startAbove(setup.activity);
        controllers_.push_back(std::make_unique<EmulatedController>(std::move(setup), position++));
        // A controller that is absent now was attached before: its nodes are kept.
        const EmulatedController &controller = *controllers_.back();
        if (controller.kind() == ControllerKind::Usb) {
            addNodes(controller);
        }
    }
}

World::~World() = default;

void World::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    inputArrived_.notify_all();
}

std::vector<EmulatedController *> World::servedBy(ControllerKind kind) {
    std::vector<EmulatedController *> served;
    if (!driverOf(kind).setup.present) {
        return served;
    }
    for (const auto &controller : controllers_) {
        // A controller in its boot loader is another USB device, which the touch
        // driver does not serve.
        const bool bootloaderDevice = kind == ControllerKind::Usb && controller->inBootloader();
        const bool nodeRemoved = kind == ControllerKind::Usb && !usbNodeActive(*controller);
        if (controller->kind() == kind && controller->attached() && !bootloaderDevice &&
            !nodeRemoved) {
            served.push_back(controller.get());
        }
    }
    return served;
}

// A driver that was never told otherwise addresses its first controller.
EmulatedController *World::selectedIn(ControllerKind kind) {
    // The driver serves nothing but the world's controllers.
    return static_cast<EmulatedController *>(driverOf(kind).driver.selected());
}

int World::driverIndexOf(const EmulatedController &controller) {
    return driverOf(controller.kind()).driver.indexOf(controller);
}

driver::DriverAnswer World::driverRequest(ControllerKind kind, uint32_t code,
                                          std::vector<uint8_t> buffer) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::vector<uint8_t> received = buffer;
    if (const EmulatedController *selected = selectedIn(kind)) {
        pauseUnlocked(lock, selected->setup().faults.delayMs);
    }
    driver::ServedController *addressed = nullptr;
    const driver::DriverAnswer answer = driverOf(kind).driver.request(
        code, buffer,
        [&](int milliseconds) {
            pauseUnlocked(lock, milliseconds);
            return !stopping_;
        },
        addressed);
    const int position =
        addressed ? static_cast<const EmulatedController *>(addressed)->position() : -1;
    log_.add(LogEntry{kind == ControllerKind::Serial ? "tunnel" : "usb", position,
                      driver::requestName(code), code, received, answer.data,
                      static_cast<int32_t>(answer.status)});
    return answer;
}

EmulatedController *World::controllerAt(int position, std::string &error) {
    if (position < 0 || static_cast<size_t>(position) >= controllers_.size()) {
        error = "no controller at position " + std::to_string(position);
        return nullptr;
    }
    return controllers_[static_cast<size_t>(position)].get();
}

void World::pauseUnlocked(std::unique_lock<std::mutex> &lock, int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    lock.lock();
}

QJsonObject World::state() {
    std::lock_guard<std::mutex> lock(mutex_);
    QJsonArray controllers;
    for (const auto &controller : controllers_) {
        QJsonObject json = controller->toJson();
        const int driverIndex = driverIndexOf(*controller);
        json["driver_index"] = driverIndex;
        json["parameters_key"] =
            driverIndex > 0 ? QString::fromStdString(parametersKeyOf(*controller)) : QString();
        json["hid_path"] = controller->kind() == ControllerKind::Usb
                               ? QString::fromStdString(hubPathOf(*controller))
                               : QString();
        json["selected"] = selectedIn(controller->kind()) == controller.get();
        controllers.append(json);
    }
    QJsonObject drivers;
    for (const ControllerKind kind : {ControllerKind::Serial, ControllerKind::Usb}) {
        const DriverState &driver = driverOf(kind);
        QJsonObject json;
        json["present"] = driver.setup.present;
        json["ready"] = driver.setup.ready;
        const EmulatedController *selected = selectedIn(kind);
        json["selected"] = selected ? selected->position() : -1;
        drivers[kindName(kind)] = json;
    }
    QJsonObject state;
    state["controllers"] = controllers;
    state["drivers"] = drivers;
    state["device_nodes"] = deviceNodesLocked();
    return state;
}

bool World::plug(int position, std::string &error) {
    std::lock_guard<std::mutex> lock(mutex_);
    EmulatedController *controller = controllerAt(position, error);
    if (!controller) {
        return false;
    }
    if (controller->plugged()) {
        error = "controller " + std::to_string(position) + " is plugged already";
        return false;
    }
    controller->setPlugged(true);
    // Plugging in writes everything a change of device would.
    controller->takeDeviceChange();
    arrived(*controller);
    return true;
}

void World::deviceChanged(EmulatedController &controller) {
    if (!controller.takeDeviceChange()) {
        return;
    }
    writeDriverList(controller.kind());
    if (driverIndexOf(controller) > 0) {
        writeDeviceKey(controller);
        driverOf(controller.kind()).driver.loadStoredSettings(controller);
    }
}

std::optional<int> World::plugNew(const QJsonObject &entry, std::string &error) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ControllerSetup> existing;
    for (const auto &controller : controllers_) {
        existing.push_back(controller->setup());
    }
    auto setup = parseControllerEntry(entry, existing, error);
    if (!setup) {
        return std::nullopt;
    }
    const int position = static_cast<int>(controllers_.size());
    activityClock_.startAbove(setup->activity);
    controllers_.push_back(std::make_unique<EmulatedController>(std::move(*setup), position));
    arrived(*controllers_.back());
    return position;
}

bool World::unplug(int position, std::string &error) {
    std::lock_guard<std::mutex> lock(mutex_);
    EmulatedController *controller = controllerAt(position, error);
    if (!controller) {
        return false;
    }
    if (!controller->plugged()) {
        error = "controller " + std::to_string(position) + " is not plugged";
        return false;
    }
    controller->setPlugged(false);
    stopped(*controller);
    return true;
}

EmulatedController *World::touchTarget(int position, bool mustBeDown, std::string &error) {
    EmulatedController *controller = controllerAt(position, error);
    if (controller && mustBeDown && !controller->touch.down) {
        error = "controller " + std::to_string(position) + " is not pressed";
        return nullptr;
    }
    return controller;
}

bool World::press(int position, int32_t x, int32_t y, std::string &error) {
    return touchAt(position, x, y, true, error);
}

bool World::move(int position, int32_t x, int32_t y, std::string &error) {
    return touchAt(position, x, y, false, error);
}

// A press starts a touch anywhere; a move needs the finger on the glass already.
bool World::touchAt(int position, int32_t x, int32_t y, bool pressing, std::string &error) {
    std::lock_guard<std::mutex> lock(mutex_);
    EmulatedController *controller = touchTarget(position, !pressing, error);
    if (controller) {
        controller->touch.x = x;
        controller->touch.y = y;
        controller->touch.down = true;
        if (driverOf(controller->kind()).driver.newTouchReport(*controller, pressing)) {
            reportPointer(*controller);
        }
        reportTouch(*controller);
    }
    return controller != nullptr;
}

bool World::release(int position, std::string &error) {
    std::lock_guard<std::mutex> lock(mutex_);
    EmulatedController *controller = touchTarget(position, true, error);
    if (controller) {
        controller->touch.down = false;
        if (driverOf(controller->kind()).driver.newTouchReport(*controller, false)) {
            reportPointer(*controller);
        }
        reportTouch(*controller);
    }
    return controller != nullptr;
}

std::optional<driver::MappedPoint> World::rawOfScreenPoint(int position, double x, double y,
                                                           std::string &error) {
    std::lock_guard<std::mutex> lock(mutex_);
    EmulatedController *controller = controllerAt(position, error);
    if (!controller) {
        return std::nullopt;
    }
    const ScreenMount &mount = controller->setup().screen;
    if (!mountCovers(mount, x, y)) {
        error = mount.mounted
                    ? "the point is not on controller " + std::to_string(position) + "'s screen"
                    : "controller " + std::to_string(position) + " has no screen";
        return std::nullopt;
    }
    // Drawn only for touches that land, so a refused one leaves the sequence alone.
    return emu::rawOfScreenPoint(mount, x, y, controller->nextTouchNoise());
}

std::optional<int> World::controllerMountedAt(double x, double y) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t position = 0; position < controllers_.size(); ++position) {
        const EmulatedController &controller = *controllers_[position];
        if (controller.plugged() && emu::rawOfScreenPoint(controller.setup().screen, x, y)) {
            return static_cast<int>(position);
        }
    }
    return std::nullopt;
}

void World::setPointerListener(PointerListener listener, int desktopWidth, int desktopHeight) {
    std::lock_guard<std::mutex> lock(mutex_);
    pointerListener_ = std::move(listener);
    desktopWidth_ = desktopWidth;
    desktopHeight_ = desktopHeight;
}

void World::setTouchListener(TouchListener listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    touchListener_ = std::move(listener);
}

void World::reportTouch(const EmulatedController &controller) {
    if (touchListener_ && controller.kind() == ControllerKind::Usb) {
        touchListener_(controller.position(), controller.touch.x, controller.touch.y,
                       controller.touch.down);
    }
}

void World::reportPointer(const EmulatedController &controller) {
    if (!pointerListener_ || desktopWidth_ <= 0 || desktopHeight_ <= 0) {
        return;
    }
    const ScreenMount &mount = controller.setup().screen;
    driver::DesktopArea display;
    if (const auto area = driver::desktopAreaOf(controller.current.displayArea)) {
        display = *area;
    } else if (mount.mounted) {
        // No display assigned yet: the display the sensor is mounted on.
        display.left = static_cast<double>(mount.x) / desktopWidth_;
        display.top = static_cast<double>(mount.y) / desktopHeight_;
        display.width = static_cast<double>(mount.width) / desktopWidth_;
        display.height = static_cast<double>(mount.height) / desktopHeight_;
    }
    const driver::DesktopPoint placed = display.place(controller.touch.pointer);
    pointerListener_(PointerPlacement{placed.x, placed.y, controller.touch.down});
}

}  // namespace korvex::emu
