/*
 * Gathers event values in pending_ and, when a frame ends, compares them with reported_, the last
 * sample given out. take() fills pending_ event by event, while resynchronise() and vanish() set
 * it in one go; all of them leave it to endFrame() to decide whether there is a sample.
 */
#include "platform/input/touchframes.h"

#include <linux/input.h>

namespace korvex::platform::input {

std::optional<TouchSample> TouchFrames::take(uint16_t type, uint16_t code, int32_t value,
                                             std::chrono::microseconds time) {
    if (type == EV_SYN) {
        return code == SYN_REPORT ? endFrame(time) : std::nullopt;
    }
    if (type == EV_KEY && code == BTN_TOUCH && contact_ == Contact::TouchButton) {
        pending_.down = value != 0;
    } else if (type == EV_ABS && axes_ == Axes::Single && code == ABS_X) {
        pending_.x = value;
    } else if (type == EV_ABS && axes_ == Axes::Single && code == ABS_Y) {
        pending_.y = value;
    } else if (type == EV_ABS && code == ABS_MT_SLOT) {
        // The multitouch values that follow belong to this slot until the next ABS_MT_SLOT, so
        // those of other fingers are passed over below.
        slot_ = value;
    } else if (type == EV_ABS && slot_ == 0) {
        if (axes_ == Axes::Multitouch && code == ABS_MT_POSITION_X) {
            pending_.x = value;
        } else if (axes_ == Axes::Multitouch && code == ABS_MT_POSITION_Y) {
            pending_.y = value;
        } else if (contact_ == Contact::TrackingId && code == ABS_MT_TRACKING_ID) {
            // The kernel sends -1 when the contact ends; an ID from 0 up means a finger on the
            // glass.
            pending_.down = value >= 0;
        }
    }
    return std::nullopt;
}

std::optional<TouchSample> TouchFrames::resynchronise(int x, int y, bool down,
                                                      std::chrono::microseconds time) {
    pending_.x = x;
    pending_.y = y;
    pending_.down = down;
    return endFrame(time);
}

std::optional<TouchSample> TouchFrames::vanish(std::chrono::microseconds time) {
    // Going back to reported_ drops a half-received frame, so the lift carries the last position
    // given out. If that sample was already a lift, endFrame() gives nothing.
    pending_ = reported_;
    pending_.down = false;
    return endFrame(time);
}

std::optional<TouchSample> TouchFrames::endFrame(std::chrono::microseconds time) {
    pending_.time = time;
    // A finger away from the glass has no position worth a sample.
    const bool moved = pending_.down && (pending_.x != reported_.x || pending_.y != reported_.y);
    // After a sample down at (100, 200), a lift at (105, 200) gives a sample because down changed;
    // another frame at (110, 200) with the finger still up gives none.
    if (!moved && pending_.down == reported_.down) {
        return std::nullopt;
    }
    reported_ = pending_;
    return reported_;
}

}  // namespace korvex::platform::input
