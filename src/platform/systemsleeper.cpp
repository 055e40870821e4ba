#include "platform/sleeper.h"

#include <time.h>

#include <cerrno>

namespace korvex::platform {

void SystemSleeper::sleepMs(unsigned milliseconds) {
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
