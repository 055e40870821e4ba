/*
 * Runs the whole measurement of one sensor and collects the errors of each method, trial after
 * trial. A single emulator and device model serve all trials; in each, the suite's calibrations
 * are played and measured first, and the baselines are then computed from the target touches two
 * of those runs returned. Slots in the result's method list are filled by position, so the order
 * set up at the start must match the order of measuring. A failure sets the error text and ends
 * the run, leaving the errors gathered until then in the result.
 */
#include "sensorrun.h"

#include "baselines.h"
#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "screenmodel.h"
#include "suitecalibration.h"
#include "testgrid.h"

namespace korvex::bench {

namespace {

// Translates a display number into the model's own index, which the calibration calls expect; -1
// means that no record carries the number.
int modelDisplayIndex(const model::QWDriverInterface &model, int number) {
    for (int32_t index = 0; index < model.displayCount(); ++index) {
        if (model.displayRecord(index)->number == number) {
            return index;
        }
    }
    return -1;
}

std::vector<ScreenPoint> placedBy(const PlaneMap &map, const std::vector<Touch> &touches,
                                  double width, double height) {
    std::vector<ScreenPoint> placed;
    for (const Touch &touch : touches) {
        placed.push_back(map.apply(touch.rawX, touch.rawY, width, height));
    }
    return placed;
}

}  // namespace

// The pointer refers into this result's own list, so it is valid only while the result lives and
// the list is not changed.
const MethodErrors *SensorResult::method(const std::string &name) const {
    for (const MethodErrors &errors : methods) {
        if (errors.method == name) {
            return &errors;
        }
    }
    return nullptr;
}

SensorResult measureSensor(const Sensor &sensor, const platform::DisplayRect &display, int trials) {
    SensorResult result{sensor, display, {}, {}};
    for (const char *baseline : kBaselineMethods) {
        result.methods.push_back(MethodErrors{baseline, {}});
    }
    for (const SuiteMethod &method : suiteMethods()) {
        result.methods.push_back(MethodErrors{method.name, {}});
    }
    test::ScreenModel world(scenarioOf(sensor, display));
    if (!world.error().empty()) {
        result.error = world.error();
        return result;
    }
    const int displayIndex = modelDisplayIndex(world.model(), sensor.displayNumber);
    if (displayIndex < 0) {
        result.error = "the device model lists no display " + std::to_string(sensor.displayNumber);
        return result;
    }
    const int width = display.right - display.left;
    const int height = display.bottom - display.top;
    for (int trial = 0; trial < trials && result.error.empty(); ++trial) {
        const std::vector<Touch> grid = touchTestGrid(world.emulator(), display);
        if (grid.empty()) {
            result.error = "a test touch failed";
            break;
        }
        std::vector<Touch> fourPoint;
        std::vector<Touch> fivePoint;
        // Suite methods occupy the slots after the baselines, so the first one measured goes to
        // index 4.
        size_t methodIndex = kBaselineCount;
        for (const SuiteMethod &method : suiteMethods()) {
            const std::vector<Touch> targets =
                playSuiteCalibration(world.model(), world.emulator(), displayIndex, method);
            // This has to follow the calibration just played and precede the next one, because it
            // measures whatever calibration the driver currently applies.
            const std::vector<ScreenPoint> pointers =
                pointerPositions(world.emulator(), grid, width, height);
            if (targets.empty() || pointers.empty()) {
                result.error = method.name + " did not complete";
                break;
            }
            addErrors(result.methods[methodIndex++].errors, grid, pointers);
            // Linearization runs are excluded, so the baselines get their targets from plain
            // calibration runs only.
            if (!method.linearization && method.pointCount == 4) {
                fourPoint = targets;
            }
            if (!method.linearization && method.pointCount == 5) {
                fivePoint = targets;
            }
        }
        if (!result.error.empty()) {
            break;
        }
        // The three-point matrix takes the first three targets of the 4-point run:
        // top left, top right and bottom right.
        const std::vector<Touch> threePoint(fourPoint.begin(), fourPoint.begin() + 3);
        // The order must be that of kBaselineMethods, since the index below picks both the map and
        // the slot.
        const PlaneMap baselines[] = {noCalibration(width, height), minMaxFourPoint(fourPoint),
                                      affineFit(fivePoint), affineFit(threePoint)};
        for (size_t index = 0; index < kBaselineCount; ++index) {
            addErrors(result.methods[index].errors, grid,
                      placedBy(baselines[index], grid, width, height));
        }
    }
    return result;
}

}  // namespace korvex::bench
