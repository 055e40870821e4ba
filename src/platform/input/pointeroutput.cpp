/*
 * Builds a virtual pointer with libevdev's uinput support and writes the driver's moves and clicks
 * to it. create() describes the device, then hands the open descriptor, the libevdev description
 * and the uinput device to one object that keeps them until its destructor. moveTo(), press() and
 * release() all go through frame(), which writes the position, then the button, then the
 * SYN_REPORT that ends the frame. The last position and the held buttons are remembered so that
 * the destructor can release them where the pointer stands.
 */
#include "platform/input/pointeroutput.h"

#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korvex::platform::input {

namespace {

int clamped(int value) {
    return std::clamp(value, 0, PointerOutput::kMaximum);
}

unsigned int codeOf(PointerOutput::Button button) {
    return button == PointerOutput::Button::Left ? BTN_LEFT : BTN_RIGHT;
}

}  // namespace

std::unique_ptr<PointerOutput> PointerOutput::create(const std::string &name,
                                                     const std::string &uinputNode,
                                                     std::string &error) {
    UniqueFd fd(::open(uinputNode.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.valid()) {
        error = uinputNode + ": " + std::strerror(errno);
        return nullptr;
    }
    libevdev *device = libevdev_new();
    libevdev_set_name(device, name.c_str());
    libevdev_set_id_bustype(device, BUS_VIRTUAL);
    // The fields are value, minimum, maximum, fuzz, flat and resolution: the axis runs from 0 to
    // 65535, with no noise filter or dead zone.
    const input_absinfo axis{0, 0, kMaximum, 0, 0, 0};
    libevdev_enable_event_code(device, EV_ABS, ABS_X, &axis);
    libevdev_enable_event_code(device, EV_ABS, ABS_Y, &axis);
    for (const unsigned int button : {0U + BTN_LEFT, 0U + BTN_RIGHT, 0U + BTN_TOUCH}) {
        libevdev_enable_event_code(device, EV_KEY, button, nullptr);
    }
    libevdev_uinput *uinput = nullptr;
    if (const int result = libevdev_uinput_create_from_device(device, fd.get(), &uinput);
        result < 0) {
        error = uinputNode + ": cannot create the pointer device: " + std::strerror(-result);
        libevdev_free(device);
        return nullptr;
    }
    // libevdev does not close a descriptor that its caller supplied, so the object takes it over
    // and must keep it open as long as the uinput device exists.
    return std::unique_ptr<PointerOutput>(new PointerOutput(std::move(fd), device, uinput));
}

PointerOutput::PointerOutput(UniqueFd fd, libevdev *device, libevdev_uinput *uinput)
    : fd_(std::move(fd)), device_(device), uinput_(uinput) {}

PointerOutput::~PointerOutput() {
    // The kernel would release the buttons of a removed device too; saying so first
    // keeps the order of events plain for every reader.
    if (leftDown_) {
        release(Button::Left, x_, y_);
    }
    if (rightDown_) {
        release(Button::Right, x_, y_);
    }
    // Destroyed before fd_, which the uinput device still uses and which is only destroyed after
    // this body has run.
    libevdev_uinput_destroy(uinput_);
    libevdev_free(device_);
}

std::string PointerOutput::eventNode() const {
    const char *node = libevdev_uinput_get_devnode(uinput_);
    return node ? node : "";
}

std::string PointerOutput::syspath() const {
    const char *path = libevdev_uinput_get_syspath(uinput_);
    return path ? path : "";
}

bool PointerOutput::moveTo(int x, int y) {
    return frame(x, y, std::nullopt, false);
}

bool PointerOutput::press(Button button, int x, int y) {
    (button == Button::Left ? leftDown_ : rightDown_) = true;
    return frame(x, y, button, true);
}

bool PointerOutput::release(Button button, int x, int y) {
    (button == Button::Left ? leftDown_ : rightDown_) = false;
    return frame(x, y, button, false);
}

bool PointerOutput::frame(int x, int y, std::optional<Button> button, bool down) {
    // For x = 70000 this stores 65535, for x = -5 it stores 0, so the destructor releases at a
    // position the axes can express.
    x_ = clamped(x);
    y_ = clamped(y);
    // The first write that fails skips those after it, the closing SYN_REPORT included, and makes
    // the call return false.
    bool written = libevdev_uinput_write_event(uinput_, EV_ABS, ABS_X, x_) == 0 &&
                   libevdev_uinput_write_event(uinput_, EV_ABS, ABS_Y, y_) == 0;
    if (button) {
        written =
            written && libevdev_uinput_write_event(uinput_, EV_KEY, codeOf(*button), down) == 0;
    }
    // An empty optional never equals Left, so a plain move writes neither BTN_LEFT nor BTN_TOUCH.
    if (button == Button::Left) {
        written = written && libevdev_uinput_write_event(uinput_, EV_KEY, BTN_TOUCH, down) == 0;
    }
    return written && libevdev_uinput_write_event(uinput_, EV_SYN, SYN_REPORT, 0) == 0;
}

}  // namespace korvex::platform::input
