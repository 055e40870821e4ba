#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/system/uniquefd.h"

struct libevdev;
struct libevdev_uinput;

namespace korvex::platform::input {

// The pointer the driver emits: one uinput device with absolute axes over the driver's
// virtual-desktop coordinates 0..65535 and the left and right buttons.
//
// It is an absolute pointer, not a touch screen: it has BTN_LEFT and no
// INPUT_PROP_DIRECT. udev's input_id then tags it ID_INPUT_MOUSE (a device with absolute
// X/Y and mouse buttons, like a virtual machine's tablet), and X11 (the libinput and the
// evdev drivers alike) and libinput scale its axes over the whole desktop, so the pointer
// lands where the coordinates say. INPUT_PROP_DIRECT would make it a touch screen, which
// desktops map onto one monitor of their choice and drive through touch events.
// BTN_TOUCH follows BTN_LEFT: a reader that takes the touch bit for the first button
// (X's evdev driver does on absolute devices) then clicks exactly when the driver does.
class PointerOutput {
public:
    enum class Button { Left, Right };
    static constexpr int kMaximum = 65535;

    // Opens the uinput node (normally /dev/uinput) and creates the device.
    static std::unique_ptr<PointerOutput> create(const std::string &name,
                                                 const std::string &uinputNode, std::string &error);
    // Releases a held button, then removes the device.
    ~PointerOutput();
    PointerOutput(const PointerOutput &) = delete;
    PointerOutput &operator=(const PointerOutput &) = delete;

    // The event node the kernel made (/dev/input/eventN), and the device's sysfs path.
    std::string eventNode() const;
    std::string syspath() const;

    // Each call is one frame: the readers see its changes at once. Coordinates outside
    // 0..65535 are clamped to the desktop's edge. False when the write failed.
    bool moveTo(int x, int y);
    bool press(Button button, int x, int y);
    bool release(Button button, int x, int y);

private:
    PointerOutput(UniqueFd fd, libevdev *device, libevdev_uinput *uinput);
    bool frame(int x, int y, std::optional<Button> button, bool down);

    UniqueFd fd_;
    libevdev *device_;
    libevdev_uinput *uinput_;
    bool leftDown_ = false;
    bool rightDown_ = false;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace korvex::platform::input
