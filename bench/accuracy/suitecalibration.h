#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "touches.h"

namespace korvex::model {
class QWDriverInterface;
}
namespace korvex::test {
class EmulatorProcess;
}

namespace korvex::bench {

// A command-line calibration run of the suite: its point count and whether it
// calibrates or linearizes.
struct SuiteMethod {
    std::string name;
    uint32_t pointCount = 4;
    bool linearization = false;
};

// suite-cal4, -cal5, -cal9, -cal25, -cal28, -lin9 and -lin25.
const std::vector<SuiteMethod> &suiteMethods();

// Plays the run on the display as `velmora -q N [-l]` does it without its window:
// the device model places the targets for the display's size at the point set's
// default inset, the emulator's controller 0 is touched once at each target's
// desktop position, the raw lift-off report the model reads is that target's point,
// and the model extrapolates, builds and sends the packets and has the driver store
// them. Returns the targets' touches in target order (empty when the model has no
// point set for the count or a touch fails).
std::vector<Touch> playSuiteCalibration(model::QWDriverInterface &model,
                                        const test::EmulatorProcess &emulator, int displayIndex,
                                        const SuiteMethod &method);

}  // namespace korvex::bench
