#include "driver/touchdriver.h"

namespace korvex::driver {

TouchDriver::TouchDriver(const platform::RegistryHive &hive, ControllerKind kind,
                         ActivityClock &clock, ServedList served)
    : hive_(hive), kind_(kind), clock_(clock), served_(std::move(served)) {}

// A driver that was never told otherwise addresses its first controller.
ServedController *TouchDriver::selected() {
    const std::vector<ServedController *> served = served_();
    for (ServedController *controller : served) {
        if (controller == selected_) {
            return controller;
        }
    }
    return served.empty() ? nullptr : served.front();
}

void TouchDriver::forget(const ServedController &controller) {
    if (selected_ == &controller) {
        selected_ = nullptr;
    }
}

int TouchDriver::indexOf(const ServedController &controller) {
    const std::vector<ServedController *> served = served_();
    for (size_t i = 0; i < served.size(); ++i) {
        if (served[i] == &controller) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

}  // namespace korvex::driver
