#include "platform/input/controllerwatcher.h"

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/input/udevfacts.h"

namespace korvex::platform::input {

namespace {

std::string textOf(const char *text) {
    return text ? text : "";
}

// udevd answers on its control socket while it runs.
bool udevdRuns() {
    return ::access("/run/udev/control", F_OK) == 0;
}

const char *monitorName(ControllerWatcher::EventSource source) {
    switch (source) {
        case ControllerWatcher::EventSource::Udev:
            return "udev";
        case ControllerWatcher::EventSource::Kernel:
            return "kernel";
        case ControllerWatcher::EventSource::Automatic:
            break;
    }
    return udevdRuns() ? "udev" : "kernel";
}

bool isAtOrBelow(const std::string &path, const std::string &top) {
    return path.compare(0, top.size(), top) == 0 &&
           (path.size() == top.size() || path[top.size()] == '/');
}

}  // namespace

std::unique_ptr<ControllerWatcher> ControllerWatcher::start(EventSource source,
                                                            std::string &error) {
    struct udev *context = udev_new();
    if (!context) {
        error = std::string("udev: ") + std::strerror(errno);
        return nullptr;
    }
    udev_monitor *monitor = udev_monitor_new_from_netlink(context, monitorName(source));
    bool listening = monitor != nullptr;
    for (const char *subsystem : {"hid", "hidraw", "input"}) {
        listening = listening && udev_monitor_filter_add_match_subsystem_devtype(monitor, subsystem,
                                                                                 nullptr) >= 0;
    }
    listening = listening && udev_monitor_enable_receiving(monitor) >= 0;
    const int fd = listening ? udev_monitor_get_fd(monitor) : -1;
    if (fd < 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) < 0) {
        error = std::string("udev monitor: ") + std::strerror(errno);
        udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    std::unique_ptr<ControllerWatcher> watcher(new ControllerWatcher(context, monitor));
    watcher->enumerate();
    return watcher;
}

ControllerWatcher::ControllerWatcher(struct udev *context, udev_monitor *monitor)
    : context_(context), monitor_(monitor) {}

ControllerWatcher::~ControllerWatcher() {
    udev_monitor_unref(monitor_);
    udev_unref(context_);
}

int ControllerWatcher::fd() const {
    return udev_monitor_get_fd(monitor_);
}

std::vector<ControllerWatcher::Change> ControllerWatcher::readChanges() {
    while (udev_device *device = udev_monitor_receive_device(monitor_)) {
        handleEvent(device);
        udev_device_unref(device);
    }
    return std::exchange(pending_, {});
}

std::vector<ControllerDevice> ControllerWatcher::controllers() const {
    std::vector<ControllerDevice> devices;
    for (const auto &[path, device] : controllers_) {
        devices.push_back(device);
    }
    return devices;
}

void ControllerWatcher::enumerate() {
    udev_enumerate *enumerate = udev_enumerate_new(context_);
    if (!enumerate) {
        return;
    }
    udev_enumerate_add_match_subsystem(enumerate, "hid");
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        refresh(udev_list_entry_get_name(entry), "");
    }
    udev_enumerate_unref(enumerate);
}

void ControllerWatcher::handleEvent(udev_device *device) {
    const std::string syspath = textOf(udev_device_get_syspath(device));
    const std::string subsystem = textOf(udev_device_get_subsystem(device));
    const bool removed = textOf(udev_device_get_action(device)) == "remove";
    if (subsystem == "hid") {
        // The kernel reports a removal while the device is still in sysfs.
        if (removed) {
            forget(syspath);
        } else {
            refresh(syspath, "");
        }
        return;
    }
    // A child of a HID device came or went. Its parent may already be gone from sysfs
    // when the controller was unplugged, so the controllers known to be above it are
    // looked at as well.
    const std::string gone = removed ? syspath : "";
    std::vector<std::string> parents;
    for (const auto &[path, known] : controllers_) {
        if (isAtOrBelow(syspath, path)) {
            parents.push_back(path);
        }
    }
    if (parents.empty()) {
        if (udev_device *hid =
                udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr)) {
            parents.push_back(textOf(udev_device_get_syspath(hid)));
        }
    }
    for (const std::string &path : parents) {
        refresh(path, gone);
    }
}

void ControllerWatcher::refresh(const std::string &hidSyspath, const std::string &gone) {
    udev_device *hid = udev_device_new_from_syspath(context_, hidSyspath.c_str());
    if (!hid) {
        forget(hidSyspath);
        return;
    }
    const auto described = describeController(readHidDeviceFacts(context_, hid, gone));
    udev_device_unref(hid);
    if (!described) {
        forget(hidSyspath);
        return;
    }
    const auto known = controllers_.find(hidSyspath);
    if (known == controllers_.end()) {
        controllers_.emplace(hidSyspath, *described);
        pending_.push_back({ChangeKind::Arrived, *described});
    } else if (!(known->second == *described)) {
        known->second = *described;
        pending_.push_back({ChangeKind::Changed, *described});
    }
}

void ControllerWatcher::forget(const std::string &hidSyspath) {
    const auto known = controllers_.find(hidSyspath);
    if (known != controllers_.end()) {
        pending_.push_back({ChangeKind::Removed, known->second});
        controllers_.erase(known);
    }
}

}  // namespace korvex::platform::input
