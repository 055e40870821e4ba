#pragma once

#include <vector>

#include "platform/system/displays.h"
#include "touches.h"

namespace korvex::test {
class EmulatorProcess;
}

namespace korvex::bench {

inline constexpr int kGridColumns = 15;
inline constexpr int kGridRows = 10;

// The test points: the centres of a 15 x 10 grid of cells over the display, whole
// pixels, row by row from the top left.
std::vector<ScreenPoint> testGridPoints(int width, int height);

// Touches the emulator's controller 0 once at each point's desktop position (so
// each touch carries its own noise) and returns what the sensor reported. Empty
// when a touch fails.
std::vector<Touch> touchTestGrid(const test::EmulatorProcess &emulator,
                                 const platform::DisplayRect &display);

// Plays the recorded raw values again as raw touches, so that every calibration
// is measured on the very same touches, and returns where the driver put the
// pointer for each, in display pixels. Empty when a touch fails.
std::vector<ScreenPoint> pointerPositions(const test::EmulatorProcess &emulator,
                                          const std::vector<Touch> &touches, int width, int height);

}  // namespace korvex::bench
