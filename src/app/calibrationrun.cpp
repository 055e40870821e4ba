/*
 * Maps the parsed command-line options to the settings of the calibration window, asking the
 * device model only for an inset the options left out.
 */
#include "app/calibrationrun.h"

#include "model/qwdriverinterface.h"

namespace korvex::app {

namespace {

model::CalibrationMode modeOf(const CommandLineState &state) {
    // Alignment wins when both flags are set; with neither, the run is a plain calibration.
    if (state.alignmentRequested) {
        return model::CalibrationMode::Alignment;
    }
    return state.linearizationRequested ? model::CalibrationMode::Linearization
                                        : model::CalibrationMode::Calibration;
}

}  // namespace

calscreen::CalibrationWindowSettings commandLineCalibrationSettings(
    const model::QWDriverInterface &model, const CommandLineState &state) {
    // The braces value-initialise the settings, so a field not assigned below is not left
    // indeterminate.
    calscreen::CalibrationWindowSettings settings{};
    settings.pointCount = state.pointCount;
    settings.inset =
        state.insetGiven
            ? state.inset
            : static_cast<int>(model.defaultInset(static_cast<uint32_t>(state.pointCount)));
    // A number that names no display falls back to the first one.
    settings.displayIndex = state.displayFound ? state.displayIndex : 0;
    settings.mode = modeOf(state);
    settings.verificationEnabled = false;
    settings.deleteOnClose = false;
    return settings;
}

}  // namespace korvex::app
