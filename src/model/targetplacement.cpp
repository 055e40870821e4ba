/*
 * Places calibration targets on a display and, after they are touched, stretches the raw points
 * back out to the edges. Both directions scale about a centre, the first by 1 - 2 * inset / 100
 * and the second by its inverse. The inset therefore has to stay below 50 percent, where the
 * factor reaches 0.
 */
#include "model/targetplacement.h"

#include <algorithm>

namespace korvex::model {

namespace {
// The driver was tuned against results rounded to single precision before
// truncation; doing the same keeps targets on the same pixels.
int32_t truncateSingle(double value) {
    return static_cast<int32_t>(static_cast<float>(value));
}

int32_t clampRaw(int32_t value) {
    return std::clamp(value, 0, 4095);
}
}  // namespace

void placeTarget(PointRecord &record, int width, int height, int insetPercent) {
    // Nibbles count from 1. Code 0x11 on 1000 x 800 with inset 10 gives column and row 0, a shrink
    // of 0.8, and the point (100, 80).
    const int column = ((record.code >> 4) & 0xF) - 1;
    const int row = (record.code & 0xF) - 1;
    const double shrink = 1.0 - 2.0 * insetPercent / 100.0;
    const int x0 = static_cast<int>(column / 14.0 * width);
    const int y0 = static_cast<int>(row / 14.0 * height);
    record.x = truncateSingle((x0 - width / 2) * shrink + width / 2);
    record.y = truncateSingle((y0 - height / 2) * shrink + height / 2);
}

void extrapolateRawPoints(PointRecord *records, int count, int insetPercent) {
    if (count < 1) {
        return;
    }
    int64_t sumX = 0;
    int64_t sumY = 0;
    for (int i = 0; i < count; ++i) {
        sumX += records[i].x;
        sumY += records[i].y;
    }
    // The centre is fixed before the loop below overwrites the records it came from.
    const int64_t centreX = sumX / count;
    const int64_t centreY = sumY / count;
    const double growth = 1.0 / (1.0 - 2.0 * insetPercent / 100.0);
    for (int i = 0; i < count; ++i) {
        PointRecord &record = records[i];
        // Points at x 1000 and 3000 with inset 10 have centre 2000 and growth 1.25, and become 750
        // and 3250.
        record.x = clampRaw(truncateSingle(static_cast<double>(record.x - centreX) * growth +
                                           static_cast<double>(centreX)));
        record.y = clampRaw(truncateSingle(static_cast<double>(record.y - centreY) * growth +
                                           static_cast<double>(centreY)));
    }
}

}  // namespace korvex::model
