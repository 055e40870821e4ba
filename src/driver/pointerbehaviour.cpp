/*
 * Runs a touch through a small state machine and returns the pointer events that each step gives.
 * touch() settles an overdue hold through advance(), pulls the coordinates of a finger that is
 * down towards nearby display edges, then starts, moves or ends the touch. A touch leaves Up for
 * Holding, Pressed, Following or Spent and returns to Up on a lift or cancel(). The steps share
 * active_, copied from settings_ when the finger lands, and pointer_, the last place reported;
 * lastClick_ outlives the touch so that a later one can match it as a double click.
 */
#include "driver/pointerbehaviour.h"

#include <algorithm>
#include <cstdlib>

namespace korvex::driver {

namespace {

// The right-click buffer's units: the delay counts 10 ms steps (the panel's 0..300 is up
// to 3 s), the area is the side of the square the panel's area box shows, whose largest
// value 2000 draws 60 pixels.
constexpr int64_t kRightClickDelayStepMs = 10;

uint32_t rightClickSidePixels(uint32_t area) {
    // Widened to 64 bits so that a large area cannot wrap. The division truncates: 2000 gives 60
    // pixels, and 33 or less gives 0.
    return static_cast<uint32_t>(uint64_t{area} * 3 / 100);
}

constexpr uint32_t kModeMask = 0x3F3F7F7F;
constexpr uint32_t kTouchUpMode = 0x00000010;
constexpr uint32_t kTouchDownMode = 0x10000000;
constexpr uint32_t kDesktopUnits = 65536;
constexpr uint32_t kShareUnits = 4096;
// At 255 a band is a quarter of the display.
constexpr int64_t kFullBandDivisor = 255 * 4;

// The distance from an edge that a finger at `distance` inside a band of `band` units
// gets: the outer `push`/256 of the band lands on the edge, the rest is stretched over
// the band.
int64_t pushedTowardsEdge(int64_t distance, int64_t band, int64_t push) {
    if (band <= 0 || push <= 0 || distance < 0 || distance >= band) {
        return distance;
    }
    // With band 16384 and push 64, onEdge is 4096: distance 4096 gives 0, 10240 gives 8192, and
    // 16384 is returned unchanged above, so there is no jump at the inner border. A push from one
    // byte is at most 255, which keeps onEdge below band and the divisor above zero.
    const int64_t onEdge = band * push / 256;
    if (distance <= onEdge) {
        return 0;
    }
    const int64_t stretched = band - onEdge;
    return ((distance - onEdge) * band + stretched / 2) / stretched;
}

}  // namespace

std::optional<DisplayGeometry> displayGeometryFromArea(const std::array<uint32_t, 6> &area) {
    const auto axis = [](uint32_t share, uint32_t start, uint32_t end) {
        return share > 0 && share <= kShareUnits && start < kDesktopUnits && end > start;
    };
    if (!axis(area[0], area[1], area[2]) || !axis(area[3], area[4], area[5])) {
        return std::nullopt;
    }
    // Shares and edges both end up in 1/65536 of the desktop: a share of 2048 becomes a width of
    // 32768. With a left edge of 32768 and an end of 63488, the difference of 30720 is 1920
    // pixels.
    DisplayGeometry geometry;
    geometry.left = static_cast<int>(area[1]);
    geometry.width = static_cast<int>(area[0] * 16);
    geometry.widthPixels = static_cast<int>((area[2] - area[1]) / 16);
    geometry.top = static_cast<int>(area[4]);
    geometry.height = static_cast<int>(area[3] * 16);
    geometry.heightPixels = static_cast<int>((area[5] - area[4]) / 16);
    // An end less than 16 units past its start passes the check above but rounds down to no
    // pixels.
    if (geometry.widthPixels == 0 || geometry.heightPixels == 0) {
        return std::nullopt;
    }
    return geometry;
}

TouchMode touchModeOf(uint32_t touchSettingsWord) {
    // Bits outside the mask do not affect the mode, while an extra bit inside it makes both
    // comparisons fail and gives Normal. The power-on word 0x81080802 masks to 0x01080802, hence
    // Normal.
    const uint32_t mode = touchSettingsWord & kModeMask;
    if (mode == kTouchUpMode) {
        return TouchMode::TouchUp;
    }
    if (mode == kTouchDownMode) {
        return TouchMode::TouchDown;
    }
    return TouchMode::Normal;
}

PointerBehaviour::PointerBehaviour(PointerSettings settings)
    : settings_(std::move(settings)), active_(settings_) {}

void PointerBehaviour::setSettings(PointerSettings settings) {
    // active_ is left alone, so a touch in progress keeps its delays, areas and edge bands until
    // touch() copies settings_ at the next landing.
    settings_ = std::move(settings);
}

std::vector<PointerEvent> PointerBehaviour::touch(int x, int y, bool down, Time time) {
    // Must come before the sample is applied: if a 500 ms hold is lifted at 600 ms with no
    // advance() in between, it still gives the right click, and the lift then finds Spent and adds
    // nothing.
    std::vector<PointerEvent> events = advance(time);
    if (down && phase_ == Phase::Up) {
        // Copied before accelerated() runs, because that reads its bands and display from active_.
        active_ = settings_;
        startTouch(accelerated(x, y), time, events);
    } else if (down) {
        moveTouch(accelerated(x, y), events);
    } else if (phase_ != Phase::Up) {
        // The coordinates of a lift are not used; the touch ends from the last position seen while
        // down.
        endTouch(time, events);
    }
    return events;
}

std::vector<PointerEvent> PointerBehaviour::advance(Time now) {
    std::vector<PointerEvent> events;
    // deadline() has a value in Holding, which is tested first, so the dereference relies on this
    // order. A time equal to the deadline already counts.
    if (phase_ == Phase::Holding && now >= *deadline()) {
        click(PointerEvent::Button::Right, downPoint_, events);
        // A right click ends any double click in the making.
        lastClick_.reset();
        phase_ = Phase::Spent;
    }
    return events;
}

std::vector<PointerEvent> PointerBehaviour::cancel() {
    std::vector<PointerEvent> events;
    if (phase_ == Phase::Pressed) {
        events.push_back(
            {PointerEvent::Kind::Release, PointerEvent::Button::Left, pointer_.x, pointer_.y});
    }
    // lastClick_ is kept, so a press made before the cancel can still be matched by the next
    // touch.
    phase_ = Phase::Up;
    return events;
}

std::optional<PointerBehaviour::Time> PointerBehaviour::deadline() const {
    if (phase_ != Phase::Holding) {
        return std::nullopt;
    }
    // The product is 64-bit and converts to microseconds: a delay of 300 is due 3,000,000 after
    // downTime_.
    return downTime_ + std::chrono::milliseconds(kRightClickDelayStepMs * active_.rightClickDelay);
}

void PointerBehaviour::startTouch(Point point, Time time, std::vector<PointerEvent> &events) {
    mode_ = touchModeOf(active_.touchSettings);
    rightClick_ =
        mode_ != TouchMode::TouchUp && active_.rightClickDelay != 0 && active_.rightClickArea != 0;
    finger_ = point;
    touchStart_ = point;
    downTime_ = time;
    snap_.reset();
    // Touch Up clicks on lifting, so endTouch() looks for the double click then; snap_ stays empty
    // and the pointer follows the finger freely.
    if (mode_ != TouchMode::TouchUp) {
        snap_ = doubleClickPoint(point, time);
    }
    downPoint_ = snap_.value_or(point);
    moveTo(downPoint_, events);
    if (mode_ == TouchMode::TouchUp) {
        phase_ = Phase::Following;
    } else if (rightClick_) {
        phase_ = Phase::Holding;
    } else {
        // Without a possible right click there is nothing to wait for, so this goes straight to
        // Pressed or, in Touch Down mode, Spent.
        resolveLeft(events);
    }
}

void PointerBehaviour::moveTouch(Point point, std::vector<PointerEvent> &events) {
    finger_ = point;
    switch (phase_) {
        case Phase::Holding:
            // The right-click area is measured from where the finger came down, not from
            // the double click's point the pointer may have been put on.
            if (!withinSquare(touchStart_, point, rightClickSidePixels(active_.rightClickArea))) {
                resolveLeft(events);
                if (phase_ == Phase::Pressed) {
                    // Runs once more in the Pressed phase, so the press at downPoint_ is followed
                    // by a move to the current point and the drag starts where the finger landed.
                    // Touch Down is Spent by now and gets no move.
                    moveTouch(point, events);
                }
            }
            return;
        case Phase::Pressed:
        case Phase::Following:
            if (snap_ && !withinSquare(point, *snap_, active_.doubleClickWidth)) {
                // Dropped for the rest of the touch: coming back into the area does not catch the
                // pointer again.
                snap_.reset();
            }
            moveTo(snap_.value_or(point), events);
            return;
        case Phase::Up:
        case Phase::Spent:
            return;
    }
}

void PointerBehaviour::endTouch(Time time, std::vector<PointerEvent> &events) {
    switch (phase_) {
        case Phase::Holding:
            // A tap shorter than the delay gives its press here and its release just below, both
            // in one call. In Touch Down mode resolveLeft() has already released the button.
            resolveLeft(events);
            if (phase_ == Phase::Pressed) {
                events.push_back({PointerEvent::Kind::Release, PointerEvent::Button::Left,
                                  pointer_.x, pointer_.y});
            }
            break;
        case Phase::Pressed:
            events.push_back(
                {PointerEvent::Kind::Release, PointerEvent::Button::Left, pointer_.x, pointer_.y});
            break;
        case Phase::Following: {
            // The click lands on the earlier click's point when the two match, and that point is
            // stored again with the lift time, so repeated taps do not drift and are timed from
            // lift to lift.
            const Point point = doubleClickPoint(finger_, time).value_or(finger_);
            click(PointerEvent::Button::Left, point, events);
            lastClick_ = Click{point, time};
            break;
        }
        case Phase::Up:
        case Phase::Spent:
            break;
    }
    phase_ = Phase::Up;
}

// The touch turned out not to be a right click (or could never be one): the left button
// goes down where the finger came down.
void PointerBehaviour::resolveLeft(std::vector<PointerEvent> &events) {
    // Records the landing time, not the moment the hold was given up, so double clicks are timed
    // from landing to landing however long the hold was pending.
    lastClick_ = Click{downPoint_, downTime_};
    if (mode_ == TouchMode::TouchDown) {
        click(PointerEvent::Button::Left, downPoint_, events);
        phase_ = Phase::Spent;
        return;
    }
    events.push_back(
        {PointerEvent::Kind::Press, PointerEvent::Button::Left, downPoint_.x, downPoint_.y});
    pointer_ = downPoint_;
    phase_ = Phase::Pressed;
}

void PointerBehaviour::click(PointerEvent::Button button, Point point,
                             std::vector<PointerEvent> &events) {
    // The move comes first so that the press happens with the pointer already in place; it is left
    // out when the pointer is there.
    moveTo(point, events);
    events.push_back({PointerEvent::Kind::Press, button, point.x, point.y});
    events.push_back({PointerEvent::Kind::Release, button, point.x, point.y});
}

void PointerBehaviour::moveTo(Point point, std::vector<PointerEvent> &events) {
    // Without havePointer_, a first touch at (0, 0) would equal the default pointer_ and its move
    // would be lost.
    if (havePointer_ && point == pointer_) {
        return;
    }
    events.push_back({PointerEvent::Kind::Move, PointerEvent::Button::None, point.x, point.y});
    pointer_ = point;
    havePointer_ = true;
}

PointerBehaviour::Point PointerBehaviour::accelerated(int x, int y) const {
    const std::vector<uint8_t> &bands = active_.edgeAcceleration;
    if (bands.size() < 5) {
        return {x, y};
    }
    const DisplayGeometry &display = active_.display;
    const int64_t push = bands[4];
    const int64_t leftBand = int64_t{display.width} * bands[3] / kFullBandDivisor;
    const int64_t rightBand = int64_t{display.width} * bands[1] / kFullBandDivisor;
    const int64_t topBand = int64_t{display.height} * bands[2] / kFullBandDivisor;
    const int64_t bottomBand = int64_t{display.height} * bands[0] / kFullBandDivisor;
    // The last coordinate inside the display, 65535 for a full-width one, so a finger there is at
    // distance 0 from the edge.
    const int64_t right = int64_t{display.left} + display.width - 1;
    const int64_t bottom = int64_t{display.top} + display.height - 1;
    int64_t outX = display.left + pushedTowardsEdge(x - display.left, leftBand, push);
    // Works on the result of the left band. Each band is at most a quarter of the display, so a
    // point moved by one side is not moved again by the other. With a full band and push 64, x =
    // 61440 is 4095 from the right edge and lands on 65535.
    outX = right - pushedTowardsEdge(right - outX, rightBand, push);
    int64_t outY = display.top + pushedTowardsEdge(y - display.top, topBand, push);
    outY = bottom - pushedTowardsEdge(bottom - outY, bottomBand, push);
    return {static_cast<int>(outX), static_cast<int>(outY)};
}

// Whether b lies within the square of `sidePixels` pixels centred on a.
bool PointerBehaviour::withinSquare(Point a, Point b, uint32_t sidePixels) const {
    const DisplayGeometry &display = active_.display;
    // Half the side, converted from pixels on each axis separately: 60 pixels on a 1920 x 1080
    // display 65536 units wide and high gives 1024 across and 1820 down. The limits are inclusive,
    // so a side of 0 accepts only the same point.
    const int64_t halfX =
        int64_t{sidePixels} * display.width / (2 * int64_t{std::max(display.widthPixels, 1)});
    const int64_t halfY =
        int64_t{sidePixels} * display.height / (2 * int64_t{std::max(display.heightPixels, 1)});
    return std::abs(int64_t{a.x} - b.x) <= halfX && std::abs(int64_t{a.y} - b.y) <= halfY;
}

std::optional<PointerBehaviour::Point> PointerBehaviour::doubleClickPoint(Point point,
                                                                          Time time) const {
    // A gap of exactly doubleClickTime still matches. lastClick_ is tested first because the later
    // conditions dereference it.
    if (!lastClick_ || active_.doubleClickWidth == 0 || active_.doubleClickTime == 0 ||
        time - lastClick_->time > std::chrono::milliseconds(active_.doubleClickTime) ||
        !withinSquare(lastClick_->point, point, active_.doubleClickWidth)) {
        return std::nullopt;
    }
    return lastClick_->point;
}

}  // namespace korvex::driver
