#pragma once

#include <algorithm>
#include <cstdint>

namespace korvex::driver {

// Touch reports stamp their controller's activity from one clock, so the controller
// touched last has the largest activity.
class ActivityClock {
public:
    // Stamps start above every activity a controller already has.
    void startAbove(uint32_t activity) { now_ = std::max(now_, activity); }
    uint32_t tick() { return ++now_; }

private:
    uint32_t now_ = 0;
};

}  // namespace korvex::driver
