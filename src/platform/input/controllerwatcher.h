#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/controllerdevice.h"

struct udev;
struct udev_device;
struct udev_monitor;

namespace korvex::platform::input {

// Follows the KORVEX USB controllers through libudev: the ones present at start and the
// ones that come and go. The kernel makes a controller's device nodes one after another
// after its HID device, so a controller arrives first with what exists and changes as
// its hidraw and touch-screen nodes appear (or go).
class ControllerWatcher {
public:
    // Where device events come from: udevd's, which follow its rules (permissions set),
    // or the kernel's own, for machines without udevd. Automatic takes udevd's when
    // udevd runs.
    enum class EventSource { Automatic, Udev, Kernel };
    enum class ChangeKind { Arrived, Changed, Removed };
    struct Change {
        ChangeKind kind;
        ControllerDevice device;  // for Removed: the device as it was last seen
    };

    // Listens before it enumerates, so nothing that arrives meanwhile is missed. The
    // controllers present come out of the first readChanges() as arrivals.
    static std::unique_ptr<ControllerWatcher> start(EventSource source, std::string &error);
    ~ControllerWatcher();
    ControllerWatcher(const ControllerWatcher &) = delete;
    ControllerWatcher &operator=(const ControllerWatcher &) = delete;

    // Readable (poll for POLLIN) when device events wait; never blocks.
    int fd() const;
    // The changes since the last call, in the order they happened.
    std::vector<Change> readChanges();
    std::vector<ControllerDevice> controllers() const;

private:
    ControllerWatcher(struct udev *context, udev_monitor *monitor);
    void enumerate();
    void handleEvent(udev_device *device);
    // Describes the HID device at the path again; devices at or below `gone` count as
    // already removed.
    void refresh(const std::string &hidSyspath, const std::string &gone);
    void forget(const std::string &hidSyspath);

    struct udev *context_;
    udev_monitor *monitor_;
    std::map<std::string, ControllerDevice> controllers_;  // by HID syspath
    std::vector<Change> pending_;
};

}  // namespace korvex::platform::input
