#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvex::driver {

// Where a controller's display lies on the virtual desktop: its rectangle in the
// driver's desktop coordinates (0..65535 over the whole desktop) and its size in pixels,
// which the behaviour needs to turn the settings' pixel sizes into coordinates.
struct DisplayGeometry {
    int left = 0;
    int top = 0;
    int width = 65536;
    int height = 65536;
    int widthPixels = 1920;
    int heightPixels = 1080;

    bool operator==(const DisplayGeometry &) const = default;
};

// The geometry the driver area of a display (the six values IOCTL_SET_DISPLAY_AREA
// carries) stands for: entry 0 and 3 are the display's share of the desktop in 1/4096,
// 1 and 4 its left and top edge in 1/65536, 2 and 5 those edges plus the display's
// pixel width and height times 16. Nothing for an area that was never set or that
// contradicts itself.
std::optional<DisplayGeometry> displayGeometryFromArea(const std::array<uint32_t, 6> &area);

enum class TouchMode { Normal, TouchDown, TouchUp };

// The mode in a touch settings word, decoded as the program decodes it.
TouchMode touchModeOf(uint32_t touchSettingsWord);

// What the driver holds that shapes the pointer. The sizes are pixels and the times
// milliseconds, but for the right-click buffer's own units.
struct PointerSettings {
    uint32_t touchSettings = 0x81080802;  // the power-on word: normal mode
    // The right-click buffer: a hold of rightClickDelay times 10 ms within a square
    // around where the finger came down is a right click; the square's side is
    // rightClickArea times 3/100 pixels, the square the control panel's area box draws
    // (2000, its largest value, is 60 pixels). Both non-zero to be on; never in Touch
    // Up mode.
    uint32_t rightClickDelay = 0;
    uint32_t rightClickArea = 0;
    // Bottom, right, top, left, fifth, as IOCTL_SET_EDGE_ACCELERATION carries them;
    // fewer than five bytes: no edge acceleration.
    std::vector<uint8_t> edgeAcceleration;
    // The desktop's double-click width (and height) in pixels and time; either 0: off.
    uint32_t doubleClickWidth = 0;
    uint32_t doubleClickTime = 0;
    DisplayGeometry display;
};

struct PointerEvent {
    enum class Kind { Move, Press, Release };
    enum class Button { None, Left, Right };
    Kind kind = Kind::Move;
    Button button = Button::None;
    int x = 0;
    int y = 0;

    bool operator==(const PointerEvent &) const = default;
};

// Turns where a finger is (desktop coordinates, after calibration and the display
// area), whether it is on the glass, and when, into pointer moves and button presses:
//
// - Normal: the left button is down while the finger is; the pointer follows it.
// - Touch Down: one left click where the finger comes down; nothing more until it lifts.
// - Touch Up: the pointer follows the finger without a button, and one left click
//   where it lifts.
// - Right click by hold (Normal and Touch Down): while a hold may still become a right
//   click, the pointer stays where the finger came down and no button is pressed. A
//   finger that stays within the right-click area for the delay gives a right click
//   there (pressed and released at once; the rest of the touch does nothing). One that
//   leaves the area or lifts first gives the left press (and in Normal mode the drag)
//   from where it came down, so nothing is lost.
// - Double-click area: a click that starts within the double-click time of the last
//   left click and within the double-click area around it (the area's width and height
//   centred on it) lands exactly on that click's point; in Normal mode the pointer keeps
//   to that point while the finger stays within the area.
// - Edge acceleration: each edge has a band a quarter of the display wide (or high) at
//   255 and proportionally narrower below. The fifth byte is the push: the outer share of
//   each band, in 1/256 of its width, puts the pointer on the edge itself, and the rest
//   of the band is stretched over the whole band, so the pointer reaches the edge before
//   the finger meets the bezel and moves on smoothly at the band's inner border. A fifth
//   byte of 0 pushes nothing.
//
// Times are those of the samples on one monotonic clock. A hold becomes a right click
// only when time passes: the caller hands samples to touch() and calls advance() at
// deadline() when no sample comes. New settings take effect with the next touch.
class PointerBehaviour {
public:
    using Time = std::chrono::microseconds;

    explicit PointerBehaviour(PointerSettings settings = {});

    void setSettings(PointerSettings settings);
    const PointerSettings &settings() const { return settings_; }

    std::vector<PointerEvent> touch(int x, int y, bool down, Time time);
    std::vector<PointerEvent> advance(Time now);
    // Ends a touch without the click a lift could give (the driver enters calibration
    // mode, or stops reading the controller): a held button is released where the
    // pointer is; a pending hold and a Touch Up touch give nothing.
    std::vector<PointerEvent> cancel();
    // When advance() has something to do; nothing while no hold is pending.
    std::optional<Time> deadline() const;
    bool fingerDown() const { return phase_ != Phase::Up; }

private:
    enum class Phase { Up, Holding, Pressed, Following, Spent };
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point &) const = default;
    };
    struct Click {
        Point point;
        Time time{0};
    };

    void startTouch(Point point, Time time, std::vector<PointerEvent> &events);
    void moveTouch(Point point, std::vector<PointerEvent> &events);
    void endTouch(Time time, std::vector<PointerEvent> &events);
    void resolveLeft(std::vector<PointerEvent> &events);
    void click(PointerEvent::Button button, Point point, std::vector<PointerEvent> &events);
    void moveTo(Point point, std::vector<PointerEvent> &events);
    Point accelerated(int x, int y) const;
    bool withinSquare(Point a, Point b, uint32_t sidePixels) const;
    // The point a click at `point` lands on: the last click's, when they make a double click.
    std::optional<Point> doubleClickPoint(Point point, Time time) const;

    PointerSettings settings_;
    PointerSettings active_;  // the settings the current touch started with
    TouchMode mode_ = TouchMode::Normal;
    bool rightClick_ = false;
    Phase phase_ = Phase::Up;
    Point touchStart_;  // where the finger came down
    Point downPoint_;   // where the pointer went for it (a double click's point)
    Time downTime_{0};
    Point finger_;   // where the finger is now
    Point pointer_;  // where the pointer was last put
    bool havePointer_ = false;
    std::optional<Point> snap_;  // the double click's point while the finger keeps to it
    std::optional<Click> lastClick_;
};

}  // namespace korvex::driver
