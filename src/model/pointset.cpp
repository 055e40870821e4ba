/*
 * Builds the list of calibration target sets and answers lookups by point count. loadPointSets
 * appends what the option store describes, lets findPointSet decide whether each built-in count is
 * still free, then sorts. Configured entries must come first, because a disabled profile travels
 * through the same list as a bare entry that blocks its built-in counterpart until a lookup
 * removes it.
 */
#include "model/pointset.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "config/optionfile.h"
#include "model/calibrationpacket.h"
#include "model/pointrecord.h"

namespace korvex::model {

namespace {

// Nothing compares count with the length of codes, so the caller keeps them equal and within the
// 128 slots of locationCodes.
PointSet makeBuiltIn(uint32_t count, uint32_t maximum, uint32_t initial,
                     std::initializer_list<uint8_t> codes) {
    PointSet set;
    set.pointCount = count;
    set.minimumInset = 0;
    set.maximumInset = maximum;
    set.defaultInset = initial;
    std::copy(codes.begin(), codes.end(), set.locationCodes.begin());
    return set;
}

// A set is usable only when its targets fit everything that carries them: the
// location codes kept, the records the calibration screen holds and the packet a
// calibration request can carry.
constexpr uint32_t kMaxUsablePoints =
    std::min<uint32_t>({128, kMaxPointRecords, static_cast<uint32_t>(kMaxPacketPoints)});

std::string profilePath(uint32_t pointCount) {
    char path[200];
    std::snprintf(path, sizeof path, "%s\\%u Point", "control panel\\config\\base\\calibrations",
                  pointCount);
    return path;
}

// The lookup's result is ignored: value starts as fallback, which stands whenever getDWord leaves
// it untouched.
uint32_t dwordOr(const config::OPTION_FILE &store, const std::string &path, uint32_t fallback) {
    uint32_t value = fallback;
    store.getDWord(path, &value);
    return value;
}

void addConfiguredSet(std::vector<PointSet> &sets, const config::OPTION_FILE &store,
                      uint32_t pointCount) {
    const std::string profile = profilePath(pointCount);
    uint8_t enabled = 0;
    if (store.getBool(profile, &enabled) == 0) {
        return;
    }
    PointSet set;
    set.configured = true;
    // A disabled profile is still added, since its entry is what keeps loadPointSets from adding
    // the built-in set of that count.
    if (!enabled) {
        set.pointCount = pointCount;
        set.enabled = false;
        sets.push_back(set);
        return;
    }
    uint32_t locationCount = 0;
    std::vector<uint8_t> locations;
    if (store.getDWord(profile + "\\LocCount", &locationCount) == 0 ||
        store.getUnknown(profile + "\\Locations", &locations) == 0) {
        return;
    }
    // A longer location list is accepted and its tail ignored: a count of 9 with 12 bytes uses the
    // first 9, while 9 with 8 bytes is skipped. The upper bound also keeps the copy below inside
    // locationCodes.
    if (locationCount == 0 || locationCount > kMaxUsablePoints ||
        locations.size() < locationCount) {
        std::fprintf(stderr, "configuration: calibration profile %u Point skipped: %u locations\n",
                     pointCount, locationCount);
        return;
    }
    // The count comes from LocCount, not from the number in the profile's name.
    set.pointCount = locationCount;
    set.maximumInset = dwordOr(store, profile + "\\MaxInset", 20);
    set.minimumInset = dwordOr(store, profile + "\\MinInset", 0);
    set.defaultInset = dwordOr(store, profile + "\\Inset", 2);
    std::copy_n(locations.begin(), locationCount, set.locationCodes.begin());
    sets.push_back(set);
}

}  // namespace

const std::vector<PointSet> &builtInPointSets() {
    static const std::vector<PointSet> sets = {
        makeBuiltIn(4, 20, 20, {0x11, 0xF1, 0xFF, 0x1F}),
        makeBuiltIn(5, 20, 20, {0x11, 0xF1, 0xFF, 0x1F, 0x88}),
        makeBuiltIn(9, 10, 2, {0x11, 0x81, 0xF1, 0xF8, 0xFF, 0x8F, 0x1F, 0x18, 0x88}),
        makeBuiltIn(25, 5, 2,
                    {0x11, 0x41, 0x81, 0xC1, 0xF1, 0xF4, 0xF8, 0xFC, 0xFF, 0xCF, 0x8F, 0x4F, 0x1F,
                     0x1C, 0x18, 0x14, 0x44, 0x84, 0xC4, 0xC8, 0xCC, 0x8C, 0x4C, 0x48, 0x88}),
        makeBuiltIn(28, 5, 2, {0x11, 0x31, 0x61, 0xA1, 0xD1, 0xF1, 0xF3, 0xF6, 0xFA, 0xFD,
                               0xFF, 0xDF, 0xAF, 0x6F, 0x3F, 0x1F, 0x1D, 0x1A, 0x16, 0x13,
                               0x33, 0xD3, 0xDD, 0x3D, 0x66, 0xA6, 0xAA, 0x6A}),
    };
    return sets;
}

PointSetLookup findPointSet(std::vector<PointSet> &sets, uint32_t pointCount, int &index) {
    for (size_t i = 0; i < sets.size(); ++i) {
        if (sets[i].pointCount != pointCount) {
            continue;
        }
        if (!sets[i].enabled) {
            // Erasing shifts the later entries down, so an index kept from an earlier call may now
            // point at another set.
            sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(i));
            return PointSetLookup::Withdrawn;
        }
        index = static_cast<int>(i);
        return PointSetLookup::Enabled;
    }
    return PointSetLookup::Absent;
}

void loadPointSets(std::vector<PointSet> &sets, const config::OPTION_FILE *store) {
    if (store != nullptr) {
        for (uint32_t pointCount = 3; pointCount <= 28; ++pointCount) {
            addConfiguredSet(sets, *store, pointCount);
        }
    }
    for (const PointSet &builtIn : builtInPointSets()) {
        // With 25 Point disabled, this lookup erases its entry and the built-in 25 stays out. A
        // withdrawn count without a built-in set, such as 7, is not looked up here and stays
        // listed.
        int index = -1;
        if (findPointSet(sets, builtIn.pointCount, index) == PointSetLookup::Absent) {
            sets.push_back(builtIn);
        }
    }
    // Stability keeps the earlier of two sets with equal counts in front, which is the one lookups
    // return.
    std::stable_sort(sets.begin(), sets.end(), [](const PointSet &a, const PointSet &b) {
        return a.pointCount < b.pointCount;
    });
}

uint32_t defaultInsetOf(const std::vector<PointSet> &sets, uint32_t pointCount) {
    for (const PointSet &set : sets) {
        if (set.pointCount == pointCount) {
            return set.defaultInset;
        }
    }
    return 20;
}

}  // namespace korvex::model
