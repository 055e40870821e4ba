#pragma once

#include <vector>

#include "touches.h"

namespace korvex::bench {

// A mapping from raw values to display pixels of the form
// x = xFromRawX rawX + xFromRawY rawY + xOffset, and y likewise: what the usual
// calibration methods of other tools produce.
struct PlaneMap {
    double xFromRawX = 0.0;
    double xFromRawY = 0.0;
    double xOffset = 0.0;
    double yFromRawX = 0.0;
    double yFromRawY = 0.0;
    double yOffset = 0.0;

    // Kept on the display, as a driver keeps its pointer on the display it serves.
    ScreenPoint apply(double rawX, double rawY, double width, double height) const;
};

// No calibration: the sensor's 0..4095 range spread over the display.
PlaneMap noCalibration(double width, double height);

// The four-point min/max method: each axis separately, the raw value of the left
// (top) targets at their screen position and of the right (bottom) ones at theirs,
// each side the mean of its two touches, linear in between. Needs four touches at
// the corners of a rectangle of targets; it cannot see a turn of the sensor.
PlaneMap minMaxFourPoint(const std::vector<Touch> &corners);

// The affine least-squares fit: the plane map whose screen positions of the
// touches' raw values are nearest to the targets, summed squares over both axes.
// Five touches (four corners and the centre) make the usual five-point method;
// with exactly three it is the three-point affine matrix, solved exactly. Falls
// back to no calibration of a 4096 x 4096 display when the touches are collinear.
PlaneMap affineFit(const std::vector<Touch> &touches);

}  // namespace korvex::bench
