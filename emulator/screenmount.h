#pragma once

#include <optional>

#include "controllersetup.h"
#include "gridmapping.h"

namespace korvex::emu {

// The raw values an uncalibrated sensor reports for a touch at a point of the
// virtual desktop, clamped to 0..4095; nullopt when the point is not on the display
// the sensor is mounted on (edges included) or the sensor is mounted nowhere.
std::optional<MappedPoint> rawOfScreenPoint(const ScreenMount &mount, double x, double y);

}  // namespace korvex::emu
