/*
 * Answers questions about the calibration point sets and fills point records for one of them,
 * either as targets on the screen or as raw points.
 */
#include "model/pointset.h"
#include "model/qwdriverinterface.h"
#include "model/targetplacement.h"

namespace korvex::model {

PointSetLookup QWDriverInterface::findPointSet(uint32_t pointCount, int &index) {
    // The namespace qualifier is needed: the bare name would find this two-argument member first
    // and not compile.
    return model::findPointSet(calibration_.pointSets, pointCount, index);
}

uint32_t QWDriverInterface::defaultInset(uint32_t pointCount) const {
    return defaultInsetOf(calibration_.pointSets, pointCount);
}

// records must have room for the set's pointCount entries. Null records or a set that is not
// enabled give false and leave them untouched. Location codes are filled in before either form
// computes positions; width and height matter to the screen form only.
bool QWDriverInterface::mapPointSet(uint32_t pointCount, PointRecord *records, int width,
                                    int height, int insetPercent, bool screenForm) {
    int index = -1;
    if (records == nullptr || findPointSet(pointCount, index) != PointSetLookup::Enabled) {
        return false;
    }
    const PointSet &set = calibration_.pointSets[static_cast<size_t>(index)];
    const int count = static_cast<int>(set.pointCount);
    for (int i = 0; i < count; ++i) {
        records[i].code = set.locationCodes[static_cast<size_t>(i)];
    }
    if (screenForm) {
        for (int i = 0; i < count; ++i) {
            placeTarget(records[i], width, height, insetPercent);
        }
    } else {
        extrapolateRawPoints(records, count, insetPercent);
    }
    return true;
}

}  // namespace korvex::model
