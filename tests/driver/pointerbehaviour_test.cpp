// Touches turned into pointer input: each case is a finger's story (down, moves, lift,
// time passing) and the pointer events it must give, written as the pointer output
// would show them.
#include "driver/pointerbehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvex::driver {
namespace {

using std::chrono::milliseconds;

// Settings words that touchModeOf reads as normal, touch down and touch up. Bits outside the mode
// are set too, so the cases also show that those do not disturb it.
constexpr uint32_t kNormal = 0x81080802;
constexpr uint32_t kTouchDown = 0x90000000;
constexpr uint32_t kTouchUp = 0x40000090;

// A display where a pixel is one desktop unit keeps the arithmetic of the cases plain.
constexpr DisplayGeometry kUnitPixels{0, 0, 65536, 65536, 65536, 65536};

// One entry of a finger's story. A Wait uses nothing but its time, and an Up carries no position
// because play() supplies one.
struct Step {
    enum Kind { Down, Move, Up, Wait } kind;
    int x = 0;
    int y = 0;
    // A point on the story's clock, not a duration: wait(499) followed by wait(500) lets 1 ms
    // pass, not 500.
    int ms = 0;
};

Step down(int x, int y, int ms) {
    return {Step::Down, x, y, ms};
}
Step move(int x, int y, int ms) {
    return {Step::Move, x, y, ms};
}
// The zeros are placeholders that play() never passes on; it lifts at the last position a Down or
// Move gave.
Step up(int ms) {
    return {Step::Up, 0, 0, ms};
}
// Lets the clock reach `ms` without a sample, as when the finger rests and the driver hears
// nothing new.
Step wait(int ms) {
    return {Step::Wait, 0, 0, ms};
}

// Renders an event as text such as "press left 100 100", so that a failed comparison reads as a
// story. The enum values index the two arrays, so their order must follow Kind and Button, and a
// new enumerator needs an entry here or the index runs past the end. The button names bring their
// own leading space, which keeps "move 5 6" free of a double one.
std::string describe(const PointerEvent &event) {
    static const char *const kinds[] = {"move", "press", "release"};
    static const char *const buttons[] = {"", " left", " right"};
    return std::string(kinds[static_cast<int>(event.kind)]) +
           buttons[static_cast<int>(event.button)] + " " + std::to_string(event.x) + " " +
           std::to_string(event.y);
}

// Lifts give no position of their own: the driver lifts where the finger last was.
std::vector<std::string> play(const PointerSettings &settings, const std::vector<Step> &steps) {
    // A new behaviour for each story, so no pending hold or double-click series leaks from one
    // case into the next.
    PointerBehaviour behaviour(settings);
    std::vector<std::string> trace;
    int lastX = 0;
    int lastY = 0;
    for (const Step &step : steps) {
        // Passed on as it stands, so a story has to list its steps in time order.
        const PointerBehaviour::Time time = milliseconds(step.ms);
        std::vector<PointerEvent> events;
        // Time alone can bring events: a hold that comes due gives its right click through
        // advance(), with no sample involved.
        if (step.kind == Step::Wait) {
            events = behaviour.advance(time);
        } else if (step.kind == Step::Up) {
            // Before any Down this is 0, 0, which the case of a lift without a touch relies on
            // giving nothing.
            events = behaviour.touch(lastX, lastY, false, time);
        } else {
            // The finger's own position is kept, not the pointer's. The two differ when a tap is
            // drawn to an earlier click's point or pushed towards an edge, and the lift must go
            // through the same treatment as the samples did.
            lastX = step.x;
            lastY = step.y;
            events = behaviour.touch(step.x, step.y, true, time);
        }
        // Events of all steps run together in one list. It proves their order but not which step
        // gave them; where that matters, as with a deadline, a test has to call the behaviour
        // directly.
        for (const PointerEvent &event : events) {
            trace.push_back(describe(event));
        }
    }
    return trace;
}

// Settings for one touch mode. `delay` counts steps of 10 ms, and with either `delay` or `area`
// left at 0 the right click is off, so a plain settingsWith(word) tests the mode alone. Fields not
// set here keep what PointerSettings starts with.
PointerSettings settingsWith(uint32_t word, uint32_t delay = 0, uint32_t area = 0) {
    PointerSettings settings;
    settings.touchSettings = word;
    settings.rightClickDelay = delay;
    settings.rightClickArea = area;
    settings.display = kUnitPixels;
    return settings;
}

// A story and the complete list of events it must give: an extra event fails the case just as a
// missing one does.
struct Case {
    const char *what;
    PointerSettings settings;
    std::vector<Step> steps;
    std::vector<std::string> events;
};

// Uses EXPECT rather than ASSERT so that one failing case does not hide the ones after it; `what`
// names the case in the output.
void expectCases(const std::vector<Case> &cases) {
    for (const Case &testCase : cases) {
        EXPECT_EQ(play(testCase.settings, testCase.steps), testCase.events) << testCase.what;
    }
}

TEST(PointerBehaviourTest, TouchModes) {
    // The lift at 30 has no position, so the events it gives are expected at 210 150, the last
    // move.
    const std::vector<Step> drag = {down(100, 100, 0), move(200, 150, 10), move(210, 150, 20),
                                    up(30)};
    // In normal mode and touch up mode the drag's moves reach the pointer. In touch down mode the
    // click is complete at the first sample, and the rest of the drag, lift included, gives
    // nothing. The pointer is moved to a place before a button is pressed there.
    expectCases({
        {"normal: the button is down while the finger is",
         settingsWith(kNormal),
         drag,
         {"move 100 100", "press left 100 100", "move 200 150", "move 210 150",
          "release left 210 150"}},
        {"touch down: one click where the finger comes down",
         settingsWith(kTouchDown),
         drag,
         {"move 100 100", "press left 100 100", "release left 100 100"}},
        {"touch up: the pointer follows, one click where the finger lifts",
         settingsWith(kTouchUp),
         drag,
         {"move 100 100", "move 200 150", "move 210 150", "press left 210 150",
          "release left 210 150"}},
        {"a mode the driver does not know is normal",
         settingsWith(0x10000010),
         {down(5, 6, 0), up(10)},
         {"move 5 6", "press left 5 6", "release left 5 6"}},
        {"samples of a finger that stays put move nothing",
         settingsWith(kNormal),
         {down(5, 6, 0), move(5, 6, 10), move(5, 6, 20), up(30)},
         {"move 5 6", "press left 5 6", "release left 5 6"}},
        {"a lift without a touch does nothing",
         settingsWith(kNormal),
         {up(0), down(1, 1, 10), up(20), up(30)},
         {"move 1 1", "press left 1 1", "release left 1 1"}},
    });
}

TEST(PointerBehaviourTest, TouchModeOfTheSettingsWord) {
    // Without bit 7, 0x00000090 leaves 0x10, touch up; without bit 31, 0x90000000 leaves
    // 0x10000000, touch down. Both marks together, 0x10000010, name no known mode and fall back to
    // normal. Bit 30 changes nothing: 0x40000090 reads the same as 0x00000090.
    const std::vector<std::pair<uint32_t, TouchMode>> words = {
        {0x81080802, TouchMode::Normal},    {0x00000000, TouchMode::Normal},
        {0x00000090, TouchMode::TouchUp},   {0x40000090, TouchMode::TouchUp},
        {0x90000000, TouchMode::TouchDown}, {0xD0400000, TouchMode::TouchDown},
        {0x10000010, TouchMode::Normal},    {0xFFFFFFFF, TouchMode::Normal},
        {0x80000090, TouchMode::TouchUp},  // the sound's bits 31 and 7 are no part of it
        {0x00000050, TouchMode::Normal},   // bit 6 is
    };
    for (const auto &[word, mode] : words) {
        EXPECT_EQ(touchModeOf(word), mode) << std::hex << word;
    }
}

TEST(PointerBehaviourTest, RightClickByHold) {
    // 50 steps of 10 ms within an area of 667 (a 20-pixel square): the finger may wander
    // 10 pixels each way.
    const PointerSettings normal = settingsWith(kNormal, 50, 667);
    // Both limits are inclusive. A wait to 499 gives nothing and 500 gives the click; a finger at
    // 110 is still inside and 111 has left. While the hold is undecided the button stays up and
    // small moves are swallowed, so a late left press has to go to 100 100 first, before the
    // drag's own move. The deadline is tested before a sample's position: at 510 the finger is 50
    // pixels away, yet the right click wins. After it, the rest of the touch gives nothing.
    expectCases({
        {"a hold gives a right click where the finger came down",
         normal,
         {down(100, 100, 0), move(108, 95, 200), wait(499), wait(500), move(109, 96, 600), up(700)},
         {"move 100 100", "press right 100 100", "release right 100 100"}},
        {"a sample after the delay brings the right click first",
         normal,
         {down(100, 100, 0), move(150, 100, 510), up(520)},
         {"move 100 100", "press right 100 100", "release right 100 100"}},
        {"a tap before the delay is a left click",
         normal,
         {down(100, 100, 0), move(104, 100, 100), up(150)},
         {"move 100 100", "press left 100 100", "release left 100 100"}},
        {"leaving the area drags from where the finger came down",
         normal,
         {down(100, 100, 0), move(110, 100, 50), move(111, 100, 100), move(200, 120, 150),
          wait(600), up(700)},
         {"move 100 100", "press left 100 100", "move 111 100", "move 200 120",
          "release left 200 120"}},
        {"touch down mode: leaving the area clicks where the finger came down",
         settingsWith(kTouchDown, 50, 667),
         {down(100, 100, 0), move(100, 111, 50), move(300, 300, 100), wait(600), up(700)},
         {"move 100 100", "press left 100 100", "release left 100 100"}},
        {"touch down mode: a hold is a right click",
         settingsWith(kTouchDown, 50, 667),
         {down(100, 100, 0), wait(500), up(700)},
         {"move 100 100", "press right 100 100", "release right 100 100"}},
        {"touch up mode has no right click",
         settingsWith(kTouchUp, 50, 667),
         {down(100, 100, 0), wait(900), up(1000)},
         {"move 100 100", "press left 100 100", "release left 100 100"}},
        {"no area: right click off, the left button goes down at once",
         settingsWith(kNormal, 50, 0),
         {down(100, 100, 0), wait(900), up(1000)},
         {"move 100 100", "press left 100 100", "release left 100 100"}},
        {"no delay: right click off",
         settingsWith(kNormal, 0, 667),
         {down(100, 100, 0), wait(900), up(1000)},
         {"move 100 100", "press left 100 100", "release left 100 100"}},
    });
}

// Whoever drives the behaviour can sleep until deadline() and then call advance(), so a deadline
// that outlived its hold would cause needless wake-ups, and a missing one would lose the right
// click.
TEST(PointerBehaviourTest, DeadlineIsThereOnlyWhileAHoldIsPending) {
    PointerBehaviour behaviour(settingsWith(kNormal, 30, 667));
    EXPECT_FALSE(behaviour.deadline());
    behaviour.touch(10, 10, true, milliseconds(1000));
    // An absolute time: the touch at 1000 plus 30 steps of 10 ms.
    EXPECT_EQ(behaviour.deadline(), PointerBehaviour::Time(milliseconds(1300)));
    EXPECT_TRUE(behaviour.advance(milliseconds(1299)).empty());
    // The press and the release of the right click come together, in one call.
    EXPECT_EQ(behaviour.advance(milliseconds(1300)).size(), 2u);
    EXPECT_FALSE(behaviour.deadline());
    // The click is over but the finger still rests on the screen: fingerDown() follows the finger,
    // not a button.
    EXPECT_TRUE(behaviour.fingerDown());
    behaviour.touch(10, 10, false, milliseconds(1400));
    EXPECT_FALSE(behaviour.fingerDown());
}

TEST(PointerBehaviourTest, CancelEndsATouchWithoutAClick) {
    struct CancelCase {
        const char *what;
        PointerSettings settings;
        std::vector<std::string> events;
    };
    // One case for each state a touch can be in when it is cancelled: button held, hold still
    // undecided, and pointer moved with the click waiting for the lift. Only the first has
    // something to undo, since a button left down would stay down for the desktop.
    const std::vector<CancelCase> cases = {
        {"a held button is released", settingsWith(kNormal), {"release left 30 40"}},
        {"a pending hold gives nothing", settingsWith(kNormal, 50, 667), {}},
        {"a touch up touch gives nothing", settingsWith(kTouchUp), {}},
    };
    for (const CancelCase &cancelCase : cases) {
        PointerBehaviour behaviour(cancelCase.settings);
        behaviour.touch(30, 40, true, milliseconds(0));
        std::vector<std::string> trace;
        for (const PointerEvent &event : behaviour.cancel()) {
            trace.push_back(describe(event));
        }
        EXPECT_EQ(trace, cancelCase.events) << cancelCase.what;
        EXPECT_FALSE(behaviour.fingerDown()) << cancelCase.what;
        // For the pending hold the deadline stood at 500; were it kept, the advance to 1000 below
        // would give a right click for a touch that no longer exists.
        EXPECT_FALSE(behaviour.deadline()) << cancelCase.what;
        // Neither the lift that follows nor time passing brings a click.
        EXPECT_TRUE(behaviour.advance(milliseconds(1000)).empty()) << cancelCase.what;
        // The real finger may still lift after the cancel. That lift must count as one without a
        // touch.
        EXPECT_TRUE(behaviour.touch(30, 40, false, milliseconds(1000)).empty()) << cancelCase.what;
    }
}

TEST(PointerBehaviourTest, NewSettingsTakeEffectWithTheNextTouch) {
    PointerBehaviour behaviour(settingsWith(kNormal));
    // Presses the left button under normal mode, so a release is owed whatever the settings
    // become.
    behaviour.touch(10, 10, true, milliseconds(0));
    behaviour.setSettings(settingsWith(kTouchUp));
    // The touch that is on keeps its mode: the drag goes on and the lift releases.
    EXPECT_EQ(behaviour.touch(20, 10, true, milliseconds(10)),
              (std::vector<PointerEvent>{
                  {PointerEvent::Kind::Move, PointerEvent::Button::None, 20, 10}}));
    // A switch to touch up in mid-touch would end with a click here too, so the test above for a
    // single move and no press matters as much as this release. back() needs the lift to give at
    // least one event.
    EXPECT_EQ(behaviour.touch(20, 10, false, milliseconds(20)).back().kind,
              PointerEvent::Kind::Release);
    // The next one is a touch up.
    EXPECT_EQ(behaviour.touch(30, 10, true, milliseconds(30)).size(), 1u);
    // The counts tell the modes apart: in touch up mode the finger coming down gives a move alone,
    // and the lift gives press and release. Normal mode would give two events and then one.
    EXPECT_EQ(behaviour.touch(30, 10, false, milliseconds(40)).size(), 2u);
}

// `width` is the full width in pixels, so 10 reaches 5 each way, and `time` is in milliseconds,
// unlike the right-click delay with its steps of 10 ms.
PointerSettings doubleClick(uint32_t word, uint32_t width, uint32_t time) {
    PointerSettings settings = settingsWith(word);
    settings.doubleClickWidth = width;
    settings.doubleClickTime = time;
    return settings;
}

TEST(PointerBehaviourTest, DoubleClickArea) {
    // 10 pixels wide: up to 5 pixels each way from the first click, within 500 ms.
    const PointerSettings normal = doubleClick(kNormal, 10, 500);
    // Time runs from click to click: in the series the third tap at 700 is 400 after the second,
    // though 700 after the first. In normal mode it counts from the press, as 501 is too late even
    // though the first lift was at 50. A tap drawn to the point gives no move, because the pointer
    // is there already. Once the finger has left the area, coming back to 103 does not draw it in
    // again. In touch up mode it is the lift's place that counts, so coming down at 140 does no
    // harm.
    expectCases({
        {"a second tap near the first lands on its point",
         normal,
         {down(100, 100, 0), up(50), down(105, 95, 300), up(350)},
         {"move 100 100", "press left 100 100", "release left 100 100", "press left 100 100",
          "release left 100 100"}},
        {"a third tap continues the series",
         normal,
         {down(100, 100, 0), up(50), down(104, 100, 300), up(350), down(96, 104, 700), up(750)},
         {"move 100 100", "press left 100 100", "release left 100 100", "press left 100 100",
          "release left 100 100", "press left 100 100", "release left 100 100"}},
        {"too late: the tap stays where it is",
         normal,
         {down(100, 100, 0), up(50), down(103, 100, 501), up(550)},
         {"move 100 100", "press left 100 100", "release left 100 100", "move 103 100",
          "press left 103 100", "release left 103 100"}},
        {"too far: the tap stays where it is",
         normal,
         {down(100, 100, 0), up(50), down(106, 100, 300), up(350)},
         {"move 100 100", "press left 100 100", "release left 100 100", "move 106 100",
          "press left 106 100", "release left 106 100"}},
        {"the second press keeps to the point until the finger leaves the area",
         normal,
         {down(100, 100, 0), up(50), down(103, 100, 300), move(104, 102, 310), move(120, 100, 320),
          move(103, 100, 330), up(350)},
         {"move 100 100", "press left 100 100", "release left 100 100", "press left 100 100",
          "move 120 100", "move 103 100", "release left 103 100"}},
        {"touch up: two lifts near each other",
         doubleClick(kTouchUp, 10, 500),
         {down(100, 100, 0), up(50), down(140, 100, 200), move(103, 103, 250), up(300)},
         {"move 100 100", "press left 100 100", "release left 100 100", "move 140 100",
          "move 103 103", "move 100 100", "press left 100 100", "release left 100 100"}},
        {"width 0: off",
         doubleClick(kNormal, 0, 500),
         {down(100, 100, 0), up(50), down(101, 100, 100), up(150)},
         {"move 100 100", "press left 100 100", "release left 100 100", "move 101 100",
          "press left 101 100", "release left 101 100"}},
    });
    // The double-click time is stretched to 2000 ms so that the third tap, at 800 and 2 pixels
    // off, is neither too late nor too far. If it is not drawn to 100 100, the right click at 600
    // must be what ended the series. That right click itself still lands on the series' point,
    // although the finger came down at 101.
    PointerSettings withRightClick = doubleClick(kNormal, 10, 2000);
    withRightClick.rightClickDelay = 50;
    withRightClick.rightClickArea = 667;
    expectCases({
        {"a right click ends the series",
         withRightClick,
         {down(100, 100, 0), up(50), down(101, 100, 100), wait(600), up(650), down(102, 100, 800),
          up(850)},
         {"move 100 100", "press left 100 100", "release left 100 100", "press right 100 100",
          "release right 100 100", "move 102 100", "press left 102 100", "release left 102 100"}},
    });
}

TEST(PointerBehaviourTest, AreasArePixelsOfTheDisplay) {
    // 1920 x 1080 on the whole desktop: a pixel is 34.1 units across and 60.7 down, so a
    // 4-pixel double-click area reaches 68 units across and 121 down from the first click.
    PointerSettings settings = doubleClick(kNormal, 4, 500);
    settings.display = DisplayGeometry{};
    // Tells whether a second tap, this far from the first, was drawn to it. The first tap gives
    // events 0 to 2 (move, press, release). Event 3 is then a press at the old point if the tap
    // was drawn there, or a move if it was not. at() throws on a trace that is too short.
    const auto second = [&](int dx, int dy) {
        const auto trace = play(
            settings, {down(30000, 30000, 0), up(10), down(30000 + dx, 30000 + dy, 100), up(110)});
        return trace.at(3) == "press left 30000 30000";
    };
    // Half of the 4 pixels is 2: 2 x 34.13 = 68.3 units across and 2 x 60.68 = 121.4 down. So 68
    // and 121 are inside, 69 and 122 outside. The negative offsets show that the area reaches both
    // ways.
    EXPECT_TRUE(second(68, 0));
    EXPECT_FALSE(second(69, 0));
    EXPECT_TRUE(second(0, -121));
    EXPECT_FALSE(second(0, -122));
}

// One touch at `x`, `y` and the place the pointer must take for it, both in desktop units.
struct EdgeCase {
    std::vector<uint8_t> bytes;  // bottom, right, top, left, fifth
    DisplayGeometry display;
    int x, y;
    int pointerX, pointerY;
};

TEST(PointerBehaviourTest, EdgeAccelerationPushesTowardsTheEdges) {
    const DisplayGeometry whole = kUnitPixels;
    const DisplayGeometry rightHalf{32768, 0, 32768, 65536, 1920, 1080};
    // The fifth byte, out of 256, is the share of a band that lands on the edge; the rest is
    // stretched to fill the whole band. With 64, 4096 of 16384 units collapse and 12288 are left,
    // so 10240 becomes (10240 - 4096) x 16384 / 12288 = 8192. At the band's inner end the result
    // equals the input, so there is no jump. With 128 on the right half the band is 8192 and its
    // outer 4096 collapse: 6144 in from the edge becomes 2048 x 2 = 4096.
    const std::vector<EdgeCase> cases = {
        // Left band 255: a quarter, 16384 units; fifth 64: its outer 4096 land on the edge.
        {{0, 0, 0, 255, 64}, whole, 2000, 500, 0, 500},
        {{0, 0, 0, 255, 64}, whole, 4096, 500, 0, 500},
        {{0, 0, 0, 255, 64}, whole, 10240, 500, 8192, 500},
        {{0, 0, 0, 255, 64}, whole, 16384, 500, 16384, 500},
        {{0, 0, 0, 255, 64}, whole, 40000, 500, 40000, 500},
        // Right band 255 from the last unit, 65535.
        {{0, 255, 0, 0, 64}, whole, 65535 - 2000, 500, 65535, 500},
        {{0, 255, 0, 0, 64}, whole, 65535 - 10240, 500, 65535 - 8192, 500},
        // Top and bottom; band 102 is a tenth of the height (6553 units), outer 1638 on edge.
        {{0, 0, 102, 0, 64}, whole, 500, 1000, 500, 0},
        {{102, 0, 0, 0, 64}, whole, 500, 65535 - 1000, 500, 65535},
        {{102, 0, 0, 0, 64}, whole, 500, 65535 - 7000, 500, 65535 - 7000},
        // A display that is not at the desktop's origin has its bands at its own edges.
        {{0, 0, 0, 255, 128}, rightHalf, 32768 + 4000, 500, 32768, 500},
        {{0, 0, 0, 255, 128}, rightHalf, 32768 + 6144, 500, 32768 + 4096, 500},
        {{0, 0, 0, 255, 128}, rightHalf, 32000, 500, 32000, 500},
        // Fifth 0 pushes nothing; fewer than five bytes is no acceleration.
        {{255, 255, 255, 255, 0}, whole, 100, 100, 100, 100},
        {{255, 255, 255, 255}, whole, 100, 100, 100, 100},
        {{}, whole, 100, 100, 100, 100},
    };
    for (const EdgeCase &edge : cases) {
        PointerSettings settings = settingsWith(kNormal);
        settings.edgeAcceleration = edge.bytes;
        settings.display = edge.display;
        PointerBehaviour behaviour(settings);
        const auto events = behaviour.touch(edge.x, edge.y, true, milliseconds(0));
        // An ASSERT, because front() on an empty vector is undefined. The first event is the move
        // to the touched place, which shows the pushed position.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().x, edge.pointerX) << edge.x << "," << edge.y;
        EXPECT_EQ(events.front().y, edge.pointerY) << edge.x << "," << edge.y;
    }
}

// Sweeps a finger across the display and checks that the pointer never goes back and never jumps,
// which a mismatch where a band meets the untouched middle would cause.
TEST(PointerBehaviourTest, EdgeAccelerationIsContinuousAndInOrder) {
    PointerSettings settings = settingsWith(kNormal);
    settings.edgeAcceleration = {200, 200, 200, 200, 0x55};
    settings.display = DisplayGeometry{};
    PointerBehaviour behaviour(settings);
    // Puts the finger down first, so that the samples of the sweep are moves of one touch. At x =
    // 0 the pointer is on the edge, which is why `previous` can start at 0.
    behaviour.touch(0, 30000, true, milliseconds(0));
    int previous = 0;
    for (int x = 0; x <= 65535; x += 7) {
        const auto events = behaviour.touch(x, 30000, true, milliseconds(0));
        // A sample that does not move the pointer gives no event. That happens throughout the
        // outer part of a band, where many finger positions land on the same edge, so the last
        // position is carried on.
        const int pointerX = events.empty() ? previous : events.back().x;
        EXPECT_GE(pointerX, previous) << x;
        // The band stretches by 256/(256-85), so neighbouring samples stay close.
        EXPECT_LE(pointerX - previous, 11) << x;
        previous = pointerX;
    }
    // The sweep's last sample is 65534, one short of the end, and still has to reach the very last
    // unit.
    EXPECT_EQ(previous, 65535);
}

TEST(PointerBehaviourTest, DisplayGeometryFromTheDriverArea) {
    struct AreaCase {
        std::array<uint32_t, 6> area;
        std::optional<DisplayGeometry> geometry;
    };
    // Entries 1, 2, 4 and 5 are left, right, top and bottom; entries 0 and 3 times 16 give the
    // width and height in desktop units, and a pixel is 16 of the area's steps. For the right
    // display: 2048 x 16 = 32768 units wide, (63488 - 32768) / 16 = 1920 pixels. The rejected
    // areas are all zero, have a zero height scale, a scale above 4096, a right edge equal to the
    // left, a left edge at 65536, or a width of 15, less than one pixel.
    const std::vector<AreaCase> cases = {
        // One 1920 x 1080 display, the whole desktop.
        {{4096, 0, 30720, 4096, 0, 17280}, DisplayGeometry{0, 0, 65536, 65536, 1920, 1080}},
        // The right one of two side by side.
        {{2048, 32768, 63488, 4096, 0, 17280}, DisplayGeometry{32768, 0, 32768, 65536, 1920, 1080}},
        // A display below another, 1280 x 1024 under 1920 x 1080 (desktop 1920 x 2104).
        {{2730, 0, 20480, 1993, 33616, 50000}, DisplayGeometry{0, 33616, 43680, 31888, 1280, 1024}},
        {{0, 0, 0, 0, 0, 0}, std::nullopt},
        {{4096, 0, 30720, 0, 0, 17280}, std::nullopt},
        {{4097, 0, 30720, 4096, 0, 17280}, std::nullopt},
        {{4096, 30720, 30720, 4096, 0, 17280}, std::nullopt},
        {{4096, 65536, 70000, 4096, 0, 17280}, std::nullopt},
        {{4096, 0, 15, 4096, 0, 17280}, std::nullopt},
    };
    for (const AreaCase &areaCase : cases) {
        // Compares optionals, so a rejected area must give nullopt and not a geometry filled with
        // zeros.
        EXPECT_EQ(displayGeometryFromArea(areaCase.area), areaCase.geometry)
            << areaCase.area[0] << " " << areaCase.area[1] << " " << areaCase.area[2];
    }
}

}  // namespace
}  // namespace korvex::driver
