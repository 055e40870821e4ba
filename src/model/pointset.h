#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvex::config {
class OPTION_FILE;
}

namespace korvex::model {

// A calibration's targets: how many, where (location codes in target order) and
// the insets the user may choose.
struct PointSet {
    uint32_t pointCount = 0;
    uint32_t minimumInset = 0;
    uint32_t maximumInset = 0;
    uint32_t defaultInset = 0;
    std::array<uint8_t, 128> locationCodes{};
    bool configured = false;
    bool enabled = true;
};

enum class PointSetLookup { Absent, Enabled, Withdrawn };

// The sets every installation offers unless its configuration file says otherwise.
const std::vector<PointSet> &builtInPointSets();

// Finds the first set with this count. A withdrawn set is removed as it is found,
// so it is reported only once; index is set only for an enabled set.
PointSetLookup findPointSet(std::vector<PointSet> &sets, uint32_t pointCount, int &index);

// Configured sets from the store (enabled and withdrawn), then the built-in sets
// for the counts still absent, sorted by point count. Without a store only the
// built-in sets are added.
void loadPointSets(std::vector<PointSet> &sets, const config::OPTION_FILE *store);

// Default inset of the first set with this count, enabled or not; 20 without one.
uint32_t defaultInsetOf(const std::vector<PointSet> &sets, uint32_t pointCount);

}  // namespace korvex::model
