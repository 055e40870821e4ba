#include "platform/system/sleeper.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <atomic>
#include <chrono>

namespace korvex::platform {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<int> alarms = 0;
void countAlarm(int) {
    ++alarms;
}

// Only lower bounds are checked: a loaded machine may oversleep, never undersleep.
TEST(SystemSleeper, SleepsAtLeastTheTimeAsked) {
    SystemSleeper sleeper;
    const auto started = Clock::now();
    sleeper.sleepMs(30);
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(30));
}

TEST(SystemSleeper, SignalsDoNotCutThePauseShort) {
    struct sigaction action {};
    action.sa_handler = countAlarm;
    // No SA_RESTART: the signal interrupts the sleep with EINTR.
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGALRM, &action, &previous), 0);
    itimerval every5ms{{0, 5000}, {0, 5000}};
    ASSERT_EQ(::setitimer(ITIMER_REAL, &every5ms, nullptr), 0);

    SystemSleeper sleeper;
    const auto started = Clock::now();
    sleeper.sleepMs(120);
    const auto slept = Clock::now() - started;

    itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &previous, nullptr);
    EXPECT_GT(alarms.load(), 0);
    EXPECT_GE(slept, std::chrono::milliseconds(120));
}

TEST(SystemSleeper, PausesOverASecondCarryIntoSeconds) {
    SystemSleeper sleeper;
    const auto started = Clock::now();
    sleeper.sleepMs(1005);
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(1005));
}

}  // namespace
}  // namespace korvex::platform
