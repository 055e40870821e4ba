/*
 * Writes a configuration file that switches off the 9 and 16 point calibrations and then checks
 * that the device model treats those counts as absent. The file must be complete and closed before
 * the model is built, because the model reads it then.
 */
#include <filesystem>

#include "config/optiondatastructure.h"
#include "config/optionfilewriter.h"
#include "model/pointrecord.h"
#include "model/pointset.h"
#include "modelfixture.h"

namespace korvex::test {
namespace {

// The configuration store is loaded once per process, so this program holds the
// one test whose device model reads a configuration file.
class CalibrationWithdrawnTest : public ModelFixture {};

// Values that no mapping here would produce, so a record that was written to can be told from one
// left alone.
model::PointRecord sentinel() {
    model::PointRecord record;
    record.x = 1234;
    record.y = 2345;
    record.code = 0x77;
    return record;
}

TEST_F(CalibrationWithdrawnTest, WithdrawnCountsAreNeverMapped) {
    // The model finds the file by this folder and file name below the fixture's folder.
    const std::string suiteFolder = folder_.file("korvex");
    ASSERT_TRUE(std::filesystem::create_directory(suiteFolder));
    auto file = config::OptionFileHandle::openForWriting(suiteFolder + "/default.qwc");
    ASSERT_TRUE(file);
    ASSERT_TRUE(config::writeOptionFileStart(*file, config::OptionFileHeader{}, "ROOT",
                                             config::OPTION_DATA_STRUCTURE()));
    for (const char *profile : {"9 Point", "16 Point"}) {
        ASSERT_TRUE(config::writeOptionFileEntry(
            *file, std::string("control panel\\config\\base\\calibrations\\") + profile,
            config::ODS_Bool(0)));
    }
    ASSERT_TRUE(file->close());
    model::QWDriverInterface &deviceModel = build();
    ASSERT_TRUE(deviceModel.isDriverPresent());

    // Sixteen records are enough for the larger of the two counts.
    std::vector<model::PointRecord> records(16, sentinel());
    for (uint32_t count : {9u, 16u}) {
        SCOPED_TRACE(count);
        EXPECT_FALSE(deviceModel.mapPointSet(count, records.data(), 1000, 1000, 2, true));
        // The index starts at -1 and must keep that value, as an absent set has no place in the
        // list.
        int index = -1;
        EXPECT_EQ(model::PointSetLookup::Absent, deviceModel.findPointSet(count, index));
        EXPECT_EQ(-1, index);
    }
    for (const model::PointRecord &record : records) {
        EXPECT_EQ(0x77, record.code);
        EXPECT_EQ(1234, record.x);
        EXPECT_EQ(2345, record.y);
    }
    int index = -1;
    // A count that was not withdrawn is still found, so the file took away the two named sets and
    // not the whole list. The index may be used because the lookup gave Enabled.
    ASSERT_EQ(model::PointSetLookup::Enabled, deviceModel.findPointSet(25, index));
    EXPECT_EQ(25u, deviceModel.pointSets()[static_cast<size_t>(index)].pointCount);
    EXPECT_EQ(2u, deviceModel.defaultInset(25));
    // The default inset depends on the count alone: 16 still has its 20 although its point set is
    // withdrawn.
    EXPECT_EQ(20u, deviceModel.defaultInset(16));
}

}  // namespace
}  // namespace korvex::test
