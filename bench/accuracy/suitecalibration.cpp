/*
 * Plays one suite calibration from target placement to storing, with emulated touches in place of
 * a finger. The model supplies the targets and later receives the raw values read back for them,
 * while the emulator only produces the touches. It is all or nothing: the calibration is sent and
 * saved only if each target gave a usable report.
 */
#include "suitecalibration.h"

#include <array>

#include "model/calibrationkind.h"
#include "model/displayrecord.h"
#include "model/pointrecord.h"
#include "model/qwdriverinterface.h"
#include "platform/system/displays.h"
#include "support/emulatorprocess.h"

namespace korvex::bench {

namespace {

constexpr int kSensor = 0;  // the scenario's only controller

}  // namespace

const std::vector<SuiteMethod> &suiteMethods() {
    // The order here fixes the order in which measureSensor lists and measures these methods.
    static const std::vector<SuiteMethod> methods = {
        {"suite-cal4", 4, false},   {"suite-cal5", 5, false},   {"suite-cal9", 9, false},
        {"suite-cal25", 25, false}, {"suite-cal28", 28, false}, {"suite-lin9", 9, true},
        {"suite-lin25", 25, true},
    };
    return methods;
}

std::vector<Touch> playSuiteCalibration(model::QWDriverInterface &model,
                                        const test::EmulatorProcess &emulator, int displayIndex,
                                        const SuiteMethod &method) {
    const model::DisplayRecord *display = model.displayRecord(displayIndex);
    if (display == nullptr) {
        return {};
    }
    model.setCurrentDisplay(displayIndex);
    const platform::DisplayRect &area = display->rectangle;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const int inset = static_cast<int>(model.defaultInset(method.pointCount));
    std::array<model::PointRecord, model::kMaxPointRecords> targets{};
    // The flag selects the direction: true fills in target positions before the touches, false
    // later works on the measured raw points.
    if (!model.mapPointSet(method.pointCount, targets.data(), width, height, inset, true)) {
        return {};
    }
    // The returns above come before this call, so from here on each path reaches the matching
    // leave call at the end.
    model.enterCalibrationMode(true);
    model.selectController(kSensor, false, true);
    std::array<model::PointRecord, model::kMaxPointRecords> points{};
    std::vector<Touch> touches;
    for (uint32_t index = 0; index < method.pointCount; ++index) {
        const model::PointRecord &target = targets[index];
        // Targets are relative to the display, touches to the desktop: with a left edge at 1920, a
        // target at x 100 is touched at 2020.
        if (!emulator.touchScreen(kSensor, area.left + target.x, area.top + target.y)) {
            break;
        }
        const model::TouchReport report = model.readTouchReport(model::kRawReport);
        // Only a valid report with state 0, the lift-off, counts as the target's point.
        if (!report.valid || report.state != 0) {
            break;
        }
        points[index].x = report.x;
        points[index].y = report.y;
        points[index].state = report.state;
        touches.push_back(Touch{
            {static_cast<double>(target.x), static_cast<double>(target.y)}, report.x, report.y});
    }
    // A break in the loop leaves fewer touches than points, so a partial set never reaches the
    // driver.
    if (touches.size() == method.pointCount) {
        model.mapPointSet(method.pointCount, points.data(), width, height, inset, false);
        model.sendCalibration(method.linearization ? model::CalibrationMode::Linearization
                                                   : model::CalibrationMode::Calibration,
                              method.pointCount, points.data());
        model.saveCalibration();
    } else {
        // Callers recognise failure by the empty list, so touches already collected must not be
        // returned.
        touches.clear();
    }
    model.leaveCalibrationMode(true);
    return touches;
}

}  // namespace korvex::bench
