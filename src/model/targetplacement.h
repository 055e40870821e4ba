#pragma once

#include <cstdint>

#include "model/pointrecord.h"

namespace korvex::model {

// Screen position of a location code (column in the high nibble, row in the low
// nibble of a 15 x 15 grid) on a W x H display, pulled in by the inset percentage
// on every side.
void placeTarget(PointRecord &record, int width, int height, int insetPercent);

// Turns raw points touched at inset target positions into the raw values the
// display's edges would give: scales them away from their centre by the inverse
// of the inset and clamps them to the 12-bit raw range. Nothing happens for a
// count below 1.
void extrapolateRawPoints(PointRecord *records, int count, int insetPercent);

}  // namespace korvex::model
