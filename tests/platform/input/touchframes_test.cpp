// Samples from touch-screen event streams as the kernel sends them: the single-finger
// axes with BTN_TOUCH (what hid-multitouch and the uinput test screens give) and the
// slot protocol for devices that have nothing else.
#include "platform/input/touchframes.h"

#include <gtest/gtest.h>
#include <linux/input.h>

#include <vector>

namespace korvex::platform::input {
namespace {

using std::chrono::microseconds;

struct Event {
    uint16_t type;
    uint16_t code;
    int32_t value;
};

constexpr Event kSync{EV_SYN, SYN_REPORT, 0};

struct Case {
    const char *what;
    TouchFrames::Axes axes;
    TouchFrames::Contact contact;
    std::vector<Event> events;
    // Each sample's time is the index of the event that ended its frame.
    std::vector<TouchSample> samples;
};

std::vector<TouchSample> run(const Case &testCase) {
    TouchFrames frames(testCase.axes, testCase.contact);
    std::vector<TouchSample> samples;
    for (size_t index = 0; index < testCase.events.size(); ++index) {
        const Event &event = testCase.events[index];
        if (auto sample = frames.take(event.type, event.code, event.value,
                                      microseconds(static_cast<long>(index)))) {
            samples.push_back(*sample);
        }
    }
    return samples;
}

TEST(TouchFramesTest, SamplesEachFrameThatMovesPutsDownOrLifts) {
    using A = TouchFrames::Axes;
    using C = TouchFrames::Contact;
    const std::vector<Case> cases = {
        {"press, move, lift",
         A::Single,
         C::TouchButton,
         {{EV_KEY, BTN_TOUCH, 1},
          {EV_ABS, ABS_X, 100},
          {EV_ABS, ABS_Y, 200},
          kSync,
          {EV_ABS, ABS_X, 110},
          kSync,
          {EV_KEY, BTN_TOUCH, 0},
          kSync},
         {{100, 200, true, microseconds(3)},
          {110, 200, true, microseconds(5)},
          {110, 200, false, microseconds(7)}}},
        {"frames that change nothing used give nothing",
         A::Single,
         C::TouchButton,
         {{EV_KEY, BTN_TOUCH, 1},
          {EV_ABS, ABS_X, 5},
          kSync,
          {EV_ABS, ABS_PRESSURE, 40},
          kSync,
          {EV_MSC, MSC_TIMESTAMP, 1000},
          kSync},
         {{5, 0, true, microseconds(2)}}},
        {"a position while lifted waits for the touch",
         A::Single,
         C::TouchButton,
         {{EV_ABS, ABS_X, 7}, {EV_ABS, ABS_Y, 8}, kSync, {EV_KEY, BTN_TOUCH, 1}, kSync},
         {{7, 8, true, microseconds(4)}}},
        {"a touch at the origin is a touch",
         A::Single,
         C::TouchButton,
         {{EV_KEY, BTN_TOUCH, 1}, kSync, {EV_KEY, BTN_TOUCH, 0}, kSync},
         {{0, 0, true, microseconds(1)}, {0, 0, false, microseconds(3)}}},
        {"slots: only the first contact counts",
         A::Multitouch,
         C::TrackingId,
         {{EV_ABS, ABS_MT_SLOT, 0},
          {EV_ABS, ABS_MT_TRACKING_ID, 4},
          {EV_ABS, ABS_MT_POSITION_X, 300},
          {EV_ABS, ABS_MT_POSITION_Y, 400},
          kSync,
          {EV_ABS, ABS_MT_SLOT, 1},
          {EV_ABS, ABS_MT_TRACKING_ID, 5},
          {EV_ABS, ABS_MT_POSITION_X, 900},
          kSync,
          {EV_ABS, ABS_MT_TRACKING_ID, -1},
          kSync,
          {EV_ABS, ABS_MT_SLOT, 0},
          {EV_ABS, ABS_MT_POSITION_Y, 410},
          kSync,
          {EV_ABS, ABS_MT_TRACKING_ID, -1},
          kSync},
         {{300, 400, true, microseconds(4)},
          {300, 410, true, microseconds(13)},
          {300, 410, false, microseconds(15)}}},
        {"single axes, the contact from slot 0's tracking ID",
         A::Single,
         C::TrackingId,
         {{EV_ABS, ABS_MT_TRACKING_ID, 9},
          {EV_ABS, ABS_MT_POSITION_X, 1},
          {EV_ABS, ABS_X, 50},
          {EV_ABS, ABS_Y, 60},
          kSync,
          {EV_ABS, ABS_MT_TRACKING_ID, -1},
          kSync},
         {{50, 60, true, microseconds(4)}, {50, 60, false, microseconds(6)}}},
        {"BTN_TOUCH is not the contact when the tracking ID is",
         A::Multitouch,
         C::TrackingId,
         {{EV_KEY, BTN_TOUCH, 1}, {EV_ABS, ABS_MT_POSITION_X, 1}, kSync},
         {}},
    };
    for (const Case &testCase : cases) {
        EXPECT_EQ(run(testCase), testCase.samples) << testCase.what;
    }
}

TEST(TouchFramesTest, ResynchronisingReplacesTheTornFrame) {
    TouchFrames frames(TouchFrames::Axes::Single, TouchFrames::Contact::TouchButton);
    frames.take(EV_KEY, BTN_TOUCH, 1, microseconds(1));
    frames.take(EV_ABS, ABS_X, 10, microseconds(1));
    ASSERT_TRUE(frames.take(EV_SYN, SYN_REPORT, 0, microseconds(1)));
    // Part of a frame, then events were lost, among them the lift-off.
    frames.take(EV_ABS, ABS_X, 999, microseconds(2));
    EXPECT_EQ(frames.resynchronise(20, 30, false, microseconds(3)),
              (TouchSample{20, 30, false, microseconds(3)}));
    EXPECT_FALSE(frames.resynchronise(20, 30, false, microseconds(4)));
    // The next frame starts from the device's state, not from the torn frame's 999.
    frames.take(EV_KEY, BTN_TOUCH, 1, microseconds(5));
    EXPECT_EQ(frames.take(EV_SYN, SYN_REPORT, 0, microseconds(5)),
              (TouchSample{20, 30, true, microseconds(5)}));
}

TEST(TouchFramesTest, AVanishedDeviceLiftsTheFingerWhereItWas) {
    TouchFrames frames(TouchFrames::Axes::Single, TouchFrames::Contact::TouchButton);
    EXPECT_FALSE(frames.vanish(microseconds(1)));
    frames.take(EV_KEY, BTN_TOUCH, 1, microseconds(2));
    frames.take(EV_ABS, ABS_X, 70, microseconds(2));
    frames.take(EV_ABS, ABS_Y, 80, microseconds(2));
    frames.take(EV_SYN, SYN_REPORT, 0, microseconds(2));
    // Half a frame arrived before the device went; it never ended, so it does not count.
    frames.take(EV_ABS, ABS_X, 75, microseconds(3));
    EXPECT_EQ(frames.vanish(microseconds(4)), (TouchSample{70, 80, false, microseconds(4)}));
    EXPECT_FALSE(frames.vanish(microseconds(5)));
}

}  // namespace
}  // namespace korvex::platform::input
