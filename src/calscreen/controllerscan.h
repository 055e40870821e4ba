#pragma once

#include "model/touchreport.h"

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::calscreen {

// The touch poll of the screens that wait for a finger on an unknown controller: each tick
// reads one controller, and the next tick moves on to the next one, so that a touch on any
// controller is seen within a round. The owner decides when to stop moving on.
class ControllerScan {
public:
    // The drivers' touch reports are read at this period, in milliseconds.
    static constexpr int pollInterval = 50;

    // Starts at controller start; the count is the device model's at construction.
    ControllerScan(model::QWDriverInterface &deviceModel, int start);

    int index() const { return index_; }
    int controllerCount() const { return controllerCount_; }

    // Makes the controller at the index current, without reloading its settings, and reads
    // its latest touch report of this kind.
    model::TouchReport read(int kind);
    // The next controller, the first again after the last.
    void advance();

private:
    model::QWDriverInterface &deviceModel_;
    int index_;
    int controllerCount_;
};

}  // namespace korvex::calscreen
