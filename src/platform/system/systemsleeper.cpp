#include "platform/system/sleeper.h"

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>

namespace korvex::platform {

namespace {
// The kernel may let a sleep run over by the thread's timer slack (50 us by
// default); the link's 1 ms pauses around every HID transfer add that up, so
// the sleeping thread asks for the smallest slack once.
void useSmallestTimerSlack() {
    thread_local const bool done = [] {
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        return true;
    }();
    static_cast<void>(done);
}
}  // namespace

void SystemSleeper::sleepMs(unsigned milliseconds) {
    useSmallestTimerSlack();
    timespec wakeUp{};
    ::clock_gettime(CLOCK_MONOTONIC, &wakeUp);
    const long long nanoseconds = static_cast<long long>(wakeUp.tv_nsec) +
                                  static_cast<long long>(milliseconds % 1000) * 1000000;
    wakeUp.tv_sec += static_cast<time_t>(milliseconds / 1000 + nanoseconds / 1000000000);
    wakeUp.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    // An absolute wake-up time lets a signal interrupt the pause without shortening
    // or stretching it.
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wakeUp, nullptr) == EINTR) {
    }
}

}  // namespace korvex::platform
