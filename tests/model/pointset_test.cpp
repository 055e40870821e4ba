/*
 * Checks how the list of calibration point sets is put together and searched. Helpers fill an
 * option store with profiles, loadPointSets merges these with the built-in sets, and the tests
 * compare the resulting point counts in order. A profile can add a set or withdraw a built-in one,
 * and one that lacks usable locations leaves the list as it was. Lookups by point count then run
 * on the loaded list, or on one made by hand.
 */
#include "model/pointset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/optiondatastructure.h"
#include "config/optionfile.h"
#include "config/optionfilehandle.h"

namespace korvex::model {
namespace {

const std::string kProfiles = "control panel\\config\\base\\calibrations\\";

// A store with nothing but what a test inserts.
std::unique_ptr<config::OPTION_FILE> emptyStore() {
    auto nothing = config::OptionFileHandle::overBytes(nullptr, 0);
    return std::make_unique<config::OPTION_FILE>(*nothing);
}

// The enabled flag is stored at the profile's own path, while the count, codes and inset lie one
// level below that same path.
void addProfile(config::OPTION_FILE &store, int n, bool enabled) {
    store.insertValue(kProfiles + std::to_string(n) + " Point", config::ODS_Bool(enabled));
}

// The count and the codes are stored separately and may disagree, which the skipping test relies
// on.
void addLocations(config::OPTION_FILE &store, int n, uint32_t count, std::vector<uint8_t> codes) {
    const std::string profile = kProfiles + std::to_string(n) + " Point\\";
    store.insertValue(profile + "LocCount", config::ODS_DWord(count));
    store.insertValue(profile + "Locations", config::ODS_Unknown(std::move(codes)));
}

// Keeps the list order, so comparing the counts checks the sorting as well as the membership.
std::vector<uint32_t> countsOf(const std::vector<PointSet> &sets) {
    std::vector<uint32_t> counts;
    for (const PointSet &set : sets) {
        counts.push_back(set.pointCount);
    }
    return counts;
}

TEST(PointSets, WithoutConfigurationTheBuiltInSetsAreOffered) {
    std::vector<PointSet> sets;
    loadPointSets(sets, nullptr);
    EXPECT_EQ(countsOf(sets), (std::vector<uint32_t>{4, 5, 9, 25, 28}));
    EXPECT_EQ(sets[2].defaultInset, 2u);
    EXPECT_EQ(sets[2].maximumInset, 10u);
    EXPECT_EQ(sets[2].locationCodes[8], 0x88);
    EXPECT_FALSE(sets[2].configured);
}

TEST(PointSets, ConfiguredSetsSortInAndWithdrawnCountsDisappear) {
    auto store = emptyStore();
    // Disabling 9 removes the built-in set of that count, so the new 16 takes its place at index
    // 2, between 5 and 25.
    addProfile(*store, 9, false);
    addProfile(*store, 16, true);
    std::vector<uint8_t> codes;
    // The codes run from 0x11 to 0x20, so a check of the last one (0x11 + 15 = 0x20) shows that
    // all 16 places were filled in order.
    for (int i = 0; i < 16; ++i) {
        codes.push_back(static_cast<uint8_t>(0x11 + i));
    }
    addLocations(*store, 16, 16, codes);
    store->insertValue(kProfiles + "16 Point\\Inset", config::ODS_DWord(7));

    std::vector<PointSet> sets;
    loadPointSets(sets, store.get());
    EXPECT_EQ(countsOf(sets), (std::vector<uint32_t>{4, 5, 16, 25, 28}));
    const PointSet &configured = sets[2];
    EXPECT_TRUE(configured.configured);
    EXPECT_EQ(configured.defaultInset, 7u);
    // The store holds no limits for this profile, so 20 and 0 are what a configured set gets
    // without them.
    EXPECT_EQ(configured.maximumInset, 20u);
    EXPECT_EQ(configured.minimumInset, 0u);
    EXPECT_EQ(configured.locationCodes[15], 0x20);

    int index = -1;
    EXPECT_EQ(findPointSet(sets, 9, index), PointSetLookup::Absent);
    EXPECT_EQ(findPointSet(sets, 16, index), PointSetLookup::Enabled);
    EXPECT_EQ(index, 2);
}

TEST(PointSets, FindingAWithdrawnSetRemovesIt) {
    std::vector<PointSet> sets(1);
    sets[0].pointCount = 12;
    sets[0].enabled = false;
    int index = -1;
    // The lookup changes the list: the first call reports the set as withdrawn and drops it, so
    // the second finds nothing. The index stays untouched.
    EXPECT_EQ(findPointSet(sets, 12, index), PointSetLookup::Withdrawn);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(findPointSet(sets, 12, index), PointSetLookup::Absent);
}

TEST(PointSets, ProfilesThatCannotBeCalibratedAreSkipped) {
    struct Case {
        const char *what;
        uint32_t locationCount;
        size_t codesGiven;
    };
    const Case cases[] = {
        {"more locations than a calibration request carries", 100, 100},
        {"more locations than the codes kept", 200, 200},
        {"fewer codes than the count", 12, 5},
        {"no locations", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto store = emptyStore();
        // The profile is enabled, so its locations are the reason it is skipped.
        addProfile(*store, 12, true);
        addLocations(*store, 12, c.locationCount, std::vector<uint8_t>(c.codesGiven, 0x88));
        std::vector<PointSet> sets;
        loadPointSets(sets, store.get());
        EXPECT_EQ(countsOf(sets), (std::vector<uint32_t>{4, 5, 9, 25, 28}));
    }
}

TEST(PointSets, ProfilesWithoutCountOrLocationsAreSkipped) {
    auto store = emptyStore();
    // Each profile lacks a different half: 6 has a count without codes, 7 has codes without a
    // count. Neither is worked out from the other.
    addProfile(*store, 6, true);
    store->insertValue(kProfiles + "6 Point\\LocCount", config::ODS_DWord(6));
    addProfile(*store, 7, true);
    store->insertValue(kProfiles + "7 Point\\Locations",
                       config::ODS_Unknown(std::vector<uint8_t>(7, 0x88)));
    std::vector<PointSet> sets;
    loadPointSets(sets, store.get());
    EXPECT_EQ(countsOf(sets), (std::vector<uint32_t>{4, 5, 9, 25, 28}));
}

TEST(PointSets, DefaultInsetFallsBackToTwenty) {
    std::vector<PointSet> sets;
    loadPointSets(sets, nullptr);
    EXPECT_EQ(defaultInsetOf(sets, 25), 2u);
    EXPECT_EQ(defaultInsetOf(sets, 4), 20u);
    // No set has 13 points, so this is the fallback itself.
    EXPECT_EQ(defaultInsetOf(sets, 13), 20u);
}

}  // namespace
}  // namespace korvex::model
