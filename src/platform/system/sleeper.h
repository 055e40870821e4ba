#pragma once

namespace korvex::platform {

// Pauses of the calling thread. The link's timing (1 ms around HID transfers,
// 10 ms polls) goes through this so tests can count the pauses.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(unsigned milliseconds) = 0;
};

// Sleeps with millisecond precision (clock_nanosleep on the monotonic clock,
// resumed after signals).
class SystemSleeper : public Sleeper {
public:
    void sleepMs(unsigned milliseconds) override;
};

}  // namespace korvex::platform
