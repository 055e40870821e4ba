#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace korvex::platform::input {

// Where the finger is on a touch screen, in the device's own units (its axis ranges).
// The time is that of the kernel's event, on the monotonic clock (steady_clock).
struct TouchSample {
    int x = 0;
    int y = 0;
    bool down = false;
    std::chrono::microseconds time{0};

    bool operator==(const TouchSample &) const = default;
};

// Turns the events of a touch screen's event node into samples of its first finger. A
// sample comes at the end of each frame (SYN_REPORT) that moved the finger, put it down
// or lifted it; frames that change nothing else the driver uses give none.
class TouchFrames {
public:
    // Single: the kernel's single-finger axes ABS_X and ABS_Y (multitouch screens have
    // them too, following the oldest contact). Multitouch: ABS_MT_POSITION_X/Y of
    // slot 0, for devices without the single-finger axes.
    enum class Axes { Single, Multitouch };
    // Contact: BTN_TOUCH, or the tracking ID of slot 0 for devices without it.
    enum class Contact { TouchButton, TrackingId };

    TouchFrames(Axes axes, Contact contact) : axes_(axes), contact_(contact) {}

    std::optional<TouchSample> take(uint16_t type, uint16_t code, int32_t value,
                                    std::chrono::microseconds time);
    // Events were lost (SYN_DROPPED): the device's state as it is now, which replaces
    // whatever the torn frame had brought so far.
    std::optional<TouchSample> resynchronise(int x, int y, bool down,
                                             std::chrono::microseconds time);
    // The device is gone: a finger on the glass lifts where it was.
    std::optional<TouchSample> vanish(std::chrono::microseconds time);

private:
    std::optional<TouchSample> endFrame(std::chrono::microseconds time);

    Axes axes_;
    Contact contact_;
    int slot_ = 0;
    TouchSample pending_;
    TouchSample reported_;
};

}  // namespace korvex::platform::input
