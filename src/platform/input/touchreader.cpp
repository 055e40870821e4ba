/*
 * Opens an evdev touch screen, takes it for the driver alone and turns its events into samples.
 * open() checks what the device can report, chooses the axes and the contact signal to follow and
 * gives that choice to a TouchFrames. read() drains the descriptor through libevdev and passes the
 * events on, catches up through resynchronise() when some were lost and ends in close() on an
 * error. A valid fd_ is what marks the reader as open; the libevdev device stays until the
 * destructor.
 */
#include "platform/input/touchreader.h"

#include <fcntl.h>
#include <libevdev/libevdev.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace korvex::platform::input {

namespace {

// Joins the two parts of the kernel's time stamp: 12 s and 345678 us become 12345678 us.
std::chrono::microseconds timeOf(const input_event &event) {
    return std::chrono::seconds(event.input_event_sec) +
           std::chrono::microseconds(event.input_event_usec);
}

// The time for samples that come from no single kernel event: the state after lost events, and the
// lift on closing.
std::chrono::microseconds now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// The axis must exist on the device, since libevdev returns null for one that does not. open()
// asks only for axes it has found.
TouchReader::Range rangeOf(libevdev *device, unsigned int axis) {
    const input_absinfo *info = libevdev_get_abs_info(device, axis);
    return {info->minimum, info->maximum};
}

}  // namespace

std::unique_ptr<TouchReader> TouchReader::open(const std::string &eventNode, std::string &error) {
    UniqueFd fd(::open(eventNode.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        error = eventNode + ": " + std::strerror(errno);
        return nullptr;
    }
    libevdev *device = nullptr;
    // On failure libevdev frees what it had allocated, so there is no device to free on this path.
    if (const int result = libevdev_new_from_fd(fd.get(), &device); result < 0) {
        error = eventNode + ": not an input device: " + std::strerror(-result);
        return nullptr;
    }
    const bool single = libevdev_has_event_code(device, EV_ABS, ABS_X) &&
                        libevdev_has_event_code(device, EV_ABS, ABS_Y);
    const bool multitouch = libevdev_has_event_code(device, EV_ABS, ABS_MT_POSITION_X) &&
                            libevdev_has_event_code(device, EV_ABS, ABS_MT_POSITION_Y);
    const bool touchButton = libevdev_has_event_code(device, EV_KEY, BTN_TOUCH);
    const bool trackingId = libevdev_has_event_code(device, EV_ABS, ABS_MT_TRACKING_ID);
    // Direct: the device's points are points of the screen. That also keeps the driver
    // from reading its own pointer, which is an absolute device but not a direct one.
    const bool direct = libevdev_has_property(device, INPUT_PROP_DIRECT);
    if (!direct || (!single && !multitouch) || (!touchButton && !trackingId)) {
        error = eventNode + ": not a touch screen (not direct, no X and Y axes or no contact)";
        libevdev_free(device);
        return nullptr;
    }
    // Grabbed before the first read, so that no touch slips through to the desktop.
    if (const int result = libevdev_grab(device, LIBEVDEV_GRAB); result < 0) {
        error = eventNode + ": cannot take it for the driver alone: " + std::strerror(-result);
        libevdev_free(device);
        return nullptr;
    }
    // Sample times on the clock of steady_clock, so that they compare with its now().
    libevdev_set_clock_id(device, CLOCK_MONOTONIC);
    // The two choices are independent, and the single-finger axes and BTN_TOUCH win when a screen
    // offers both kinds. A screen with ABS_X and ABS_Y but no BTN_TOUCH is followed by those axes
    // and the tracking ID of slot 0.
    const auto axes = single ? TouchFrames::Axes::Single : TouchFrames::Axes::Multitouch;
    const auto contact =
        touchButton ? TouchFrames::Contact::TouchButton : TouchFrames::Contact::TrackingId;
    std::unique_ptr<TouchReader> reader(
        new TouchReader(std::move(fd), device, TouchFrames(axes, contact)));
    // The constructor only puts Single here as a start value. resynchronise() reads the axes by
    // this field, so it has to match the choice given to TouchFrames.
    reader->axes_ = axes;
    reader->name_ = libevdev_get_name(device);
    reader->x_ = rangeOf(device, single ? ABS_X : ABS_MT_POSITION_X);
    reader->y_ = rangeOf(device, single ? ABS_Y : ABS_MT_POSITION_Y);
    return reader;
}

TouchReader::TouchReader(UniqueFd fd, libevdev *device, TouchFrames frames)
    : fd_(std::move(fd)), device_(device), frames_(frames), axes_(TouchFrames::Axes::Single) {}

TouchReader::~TouchReader() {
    // After close() the descriptor is gone and the grab with it, so only a reader that is still
    // open has something to give back.
    if (fd_.valid()) {
        libevdev_grab(device_, LIBEVDEV_UNGRAB);
    }
    libevdev_free(device_);
}

void TouchReader::read(std::vector<TouchSample> &samples, std::string &error) {
    while (fd_.valid()) {
        input_event event{};
        const int result = libevdev_next_event(device_, LIBEVDEV_READ_FLAG_NORMAL, &event);
        // Nothing more waits: the usual way out of the loop, which leaves error untouched.
        if (result == -EAGAIN) {
            return;
        }
        // libevdev has met a SYN_DROPPED. The state has to be caught up before normal reading goes
        // on, or later samples would build on stale values.
        if (result == LIBEVDEV_READ_STATUS_SYNC) {
            resynchronise(samples);
        } else if (result == LIBEVDEV_READ_STATUS_SUCCESS) {
            if (auto sample = frames_.take(event.type, event.code, event.value, timeOf(event))) {
                samples.push_back(*sample);
            }
        } else {
            error = name_ + ": " +
                    (result == -ENODEV ? std::string("the device is gone")
                                       : std::string("read failed: ") + std::strerror(-result));
            // Makes fd_ invalid, which ends the loop; samples gathered before the error stay in
            // the list, followed by the lift if a finger was down.
            close(samples);
        }
    }
}

// libevdev brings its copy of the device's state up to date from the events it hands
// out in sync mode; the state it then holds is the one to go on from.
void TouchReader::resynchronise(std::vector<TouchSample> &samples) {
    input_event event{};
    int result = LIBEVDEV_READ_STATUS_SYNC;
    // The events themselves are not looked at; taking them is what updates libevdev's state. The
    // loop ends on any other result, normally -EAGAIN once the catching up is complete.
    while (result == LIBEVDEV_READ_STATUS_SYNC) {
        result = libevdev_next_event(device_, LIBEVDEV_READ_FLAG_SYNC, &event);
    }
    const bool single = axes_ == TouchFrames::Axes::Single;
    const int x = single ? libevdev_get_event_value(device_, EV_ABS, ABS_X)
                         : libevdev_get_slot_value(device_, 0, ABS_MT_POSITION_X);
    const int y = single ? libevdev_get_event_value(device_, EV_ABS, ABS_Y)
                         : libevdev_get_slot_value(device_, 0, ABS_MT_POSITION_Y);
    // The same preference as in open(): BTN_TOUCH where the device has it, otherwise the tracking
    // ID of slot 0, which is negative without a contact.
    const bool down = libevdev_has_event_code(device_, EV_KEY, BTN_TOUCH)
                          ? libevdev_get_event_value(device_, EV_KEY, BTN_TOUCH) != 0
                          : libevdev_get_slot_value(device_, 0, ABS_MT_TRACKING_ID) >= 0;
    if (auto sample = frames_.resynchronise(x, y, down, now())) {
        samples.push_back(*sample);
    }
}

void TouchReader::close(std::vector<TouchSample> &samples) {
    if (auto sample = frames_.vanish(now())) {
        samples.push_back(*sample);
    }
    // From here on closed() is true and fd() no longer gives a descriptor to poll, while device_
    // stays for the destructor to free.
    fd_.reset();
}

}  // namespace korvex::platform::input
