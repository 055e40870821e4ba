/*
 * Measures pointer accuracy in two passes over the emulated controller. The first touches a grid
 * of known pixels and records the raw values; the second replays those values and converts the
 * resulting pointer positions back to pixels. Results keep the order of the input, so entry n of
 * the positions belongs to entry n of the touches.
 */
#include "testgrid.h"

#include <QJsonObject>
#include <cmath>

#include "support/emulatorprocess.h"

namespace korvex::bench {

namespace {

constexpr int kSensor = 0;
// The driver's pointer runs from 0 to this over its display.
constexpr double kPointerSpan = 4095.0;

// A missing entry gives an empty object, from which the callers read coordinates of 0.
QJsonObject touchState(const test::EmulatorProcess &emulator) {
    return emulator.controllerState(kSensor).value("touch").toObject();
}

}  // namespace

std::vector<ScreenPoint> testGridPoints(int width, int height) {
    std::vector<ScreenPoint> points;
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            // The half step picks the cell's centre: at width 1366, column 0 gives 0.5 * 1366 / 15
            // = 45.5, rounded to 46. Whole values let touchTestGrid cast to int without moving the
            // point.
            points.push_back(ScreenPoint{std::round((column + 0.5) * width / kGridColumns),
                                         std::round((row + 0.5) * height / kGridRows)});
        }
    }
    return points;
}

std::vector<Touch> touchTestGrid(const test::EmulatorProcess &emulator,
                                 const platform::DisplayRect &display) {
    std::vector<Touch> touches;
    for (const ScreenPoint &point :
         testGridPoints(display.right - display.left, display.bottom - display.top)) {
        if (!emulator.touchScreen(kSensor, display.left + static_cast<int>(point.x),
                                  display.top + static_cast<int>(point.y))) {
            return {};
        }
        const QJsonObject raw = touchState(emulator).value("raw_report").toObject();
        touches.push_back(Touch{point, raw.value("x").toInt(), raw.value("y").toInt()});
    }
    return touches;
}

std::vector<ScreenPoint> pointerPositions(const test::EmulatorProcess &emulator,
                                          const std::vector<Touch> &touches, int width,
                                          int height) {
    std::vector<ScreenPoint> positions;
    for (const Touch &touch : touches) {
        if (!emulator.touch(kSensor, touch.rawX, touch.rawY)) {
            return {};
        }
        const QJsonObject pointer = touchState(emulator).value("pointer").toObject();
        // Scales by the full width, so pointer 2048 on 1920 pixels gives 960.2 and 4095 gives
        // 1920, one past the last pixel column.
        positions.push_back(ScreenPoint{pointer.value("x").toInt() * width / kPointerSpan,
                                        pointer.value("y").toInt() * height / kPointerSpan});
    }
    return positions;
}

}  // namespace korvex::bench
