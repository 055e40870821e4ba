#pragma once

#include <optional>

#include "controller/touchnoise.h"
#include "driver/gridmapping.h"
#include "setup/controllersetup.h"

namespace korvex::emu {

// Whether a point of the virtual desktop lies on the display the sensor is mounted
// on, edges included; never for a sensor mounted nowhere.
bool mountCovers(const ScreenMount &mount, double x, double y);

// The raw values an uncalibrated sensor reports for a touch at a point of the
// virtual desktop, clamped to 0..4095; nullopt when the point is not on the display
// the sensor is mounted on (edges included) or the sensor is mounted nowhere. The
// noise offset is added in raw units before rounding.
std::optional<driver::MappedPoint> rawOfScreenPoint(const ScreenMount &mount, double x, double y,
                                                    NoiseOffset noise = {});

}  // namespace korvex::emu
