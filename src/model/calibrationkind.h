#pragma once

#include <cstdint>

namespace korvex::model {

// What a calibration run measures and what the model sends for it.
enum class CalibrationMode : int32_t { Calibration = 0, Linearization = 1, Alignment = 2 };

}  // namespace korvex::model
