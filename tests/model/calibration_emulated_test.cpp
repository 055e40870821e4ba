/*
 * Drives the device model against an emulated driver and compares what the model sent with what
 * the driver then holds. The tests select controller 0 before they calibrate, then read the
 * outcome from the emulator's request log, the controller's state or the registry. That state has
 * a sent and a stored copy of the settings: sending changes the first, saving brings the second
 * into line with it, and discarding restores the first from the second.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <string>
#include <vector>

#include "calibrationpoint.h"
#include "emulatedmodel.h"
#include "model/calibrationkind.h"
#include "model/calibrationpacket.h"
#include "model/controllerrecord.h"
#include "platform/hive/registry.h"

namespace korvex::test {
namespace {

// currentController() checks this path against the controller's record, so the registry values
// read after a save come from the key the model itself uses.
constexpr const char *kParametersKey =
    "SYSTEM\\CurrentControlSet\\Services\\Korvexu\\Korvexu0\\parameters";

// The emulator reports packets as hex text, so bytes are compared in that form: lower case, high
// digit first, no separators. {0x0A, 0xF1} becomes "0af1".
std::string hex(const std::vector<uint8_t> &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

// The default world: both drivers and one USB controller, current and on one display.
class CalibrationEmulatedTest : public EmulatedModelTest {
protected:
    CalibrationEmulatedTest() : EmulatedModelTest("{}") {}

    // The display has to be in place before build(). The checks are EXPECT because an ASSERT
    // returns without a value and cannot be used in a function that returns a reference.
    model::QWDriverInterface &currentController() {
        useDisplays(1);
        model::QWDriverInterface &deviceModel = build();
        EXPECT_EQ(1, deviceModel.controllerCount());
        EXPECT_EQ(0, deviceModel.selectController(0, false, true));
        EXPECT_EQ(kParametersKey, deviceModel.controllerRecord(0)->parametersKey);
        return deviceModel;
    }

    // The copy is "sent" or "stored". A missing name gives an empty object, so a comparison with a
    // real packet fails instead of crashing.
    QJsonObject settings(const char *copy) const {
        return emulator_.controllerState(0).value(copy).toObject();
    }

    // The points go round the square in the order 0x11, 0xF1, 0xFF, 0x1F, so the low nibble of the
    // code follows y and the high nibble follows x.
    std::vector<model::PointRecord> corners(int32_t low, int32_t high) const {
        return {calibrationPoint(0x11, low, low), calibrationPoint(0xF1, high, low),
                calibrationPoint(0xFF, high, high), calibrationPoint(0x1F, low, high)};
    }
};

TEST_F(CalibrationEmulatedTest, SavedCalibrationIsStoredByTheDriver) {
    model::QWDriverInterface &deviceModel = currentController();
    std::vector<model::PointRecord> records = corners(1000, 3000);
    // With false as the last argument the records' raw values are moved out to the edges in place.
    // At an inset of 20, 1000 and 3000 become 333 and 3666, so the expected packet must be built
    // after this call.
    ASSERT_TRUE(deviceModel.mapPointSet(4, records.data(), 0, 0, 20, false));
    const std::vector<uint8_t> packet = model::buildCalibrationPacket(records.data(), 4);
    // Building and selecting also talk to the driver. An empty log makes the count of one below
    // cover just this send.
    ASSERT_TRUE(emulator_.clearLog());

    deviceModel.sendCalibration(model::CalibrationMode::Calibration, 4, records.data());
    const std::vector<QJsonObject> calibrations = emulator_.requestsNamed("IOCTL_SET_CALIBRATION");
    ASSERT_EQ(1u, calibrations.size());
    // The driver refuses a packet whose check byte does not match.
    EXPECT_EQ(0, calibrations[0].value("status").toInt(-1));
    EXPECT_EQ(QString::fromStdString(hex(packet)), settings("sent").value("calibration"));
    // A send must not reach the stored copy; that takes saveCalibration().
    EXPECT_NE(QString::fromStdString(hex(packet)), settings("stored").value("calibration"));
    // Calibration mode sends the default linearization table along with the points, and that table
    // counts as no linearization.
    EXPECT_FALSE(deviceModel.hasLinearization());

    deviceModel.saveCalibration();
    EXPECT_EQ(QString::fromStdString(hex(packet)), settings("stored").value("calibration"));
    EXPECT_EQ(QString::fromStdString(hex(model::defaultLinearizationTable())),
              settings("stored").value("linearization"));

    platform::RegistryKey key;
    ASSERT_EQ(0, hive_->openKey(kParametersKey, platform::RegistryAccess::Read, key));
    const auto stored = key.value("NAlignDataBase");
    ASSERT_TRUE(stored.has_value());
    // The registry value holds the bare packet, without the padding of the driver request.
    EXPECT_EQ(packet, stored->data);
    const auto orientation = key.value("BaseOrientation");
    ASSERT_TRUE(orientation.has_value());
    EXPECT_EQ(platform::RegistryValue::dword(0).data, orientation->data);
}

TEST_F(CalibrationEmulatedTest, DiscardBringsBackTheStoredCalibration) {
    model::QWDriverInterface &deviceModel = currentController();
    std::vector<model::PointRecord> first = corners(100, 4000);
    // Alignment mode sends the calibration packet alone, which keeps linearization out of this
    // test.
    deviceModel.sendCalibration(model::CalibrationMode::Alignment, 4, first.data());
    deviceModel.saveCalibration();
    std::vector<model::PointRecord> second = corners(300, 3800);
    // The second set is sent but not saved, so the driver now has 300 and 3800 in its sent copy
    // and 100 and 4000 in its stored one.
    deviceModel.sendCalibration(model::CalibrationMode::Alignment, 4, second.data());
    EXPECT_EQ(QString::fromStdString(hex(model::buildCalibrationPacket(second.data(), 4))),
              settings("sent").value("calibration"));

    deviceModel.discardCalibration();
    EXPECT_EQ(QString::fromStdString(hex(model::buildCalibrationPacket(first.data(), 4))),
              settings("sent").value("calibration"));
    // Discarding does not reset the flag, so a later save would still send its request.
    EXPECT_TRUE(deviceModel.calibrationSent());
}

TEST_F(CalibrationEmulatedTest, LinearizationSendsCornersTheDriverConverted) {
    model::QWDriverInterface &deviceModel = currentController();
    std::vector<model::PointRecord> records = {
        calibrationPoint(0x11, 200, 200),   calibrationPoint(0x81, 2100, 150),
        calibrationPoint(0xF1, 3900, 220),  calibrationPoint(0xF8, 3950, 2000),
        calibrationPoint(0xFF, 3880, 3900), calibrationPoint(0x8F, 2000, 3950),
        calibrationPoint(0x1F, 180, 3870),  calibrationPoint(0x18, 150, 2050),
        calibrationPoint(0x88, 2050, 2000)};
    ASSERT_TRUE(emulator_.clearLog());
    // All nine points go into the linearization packet, but just the four with corner codes are
    // converted by the driver and sent on as the calibration. The edge and centre points play no
    // part in that second packet.
    deviceModel.sendCalibration(model::CalibrationMode::Linearization, 9, records.data());

    EXPECT_EQ(QString::fromStdString(hex(model::buildCalibrationPacket(records.data(), 9))),
              settings("sent").value("linearization"));
    EXPECT_EQ(4u, emulator_.requestsNamed("IOCTL_CONVERT_POINT").size());
    const std::vector<QJsonObject> calibrations = emulator_.requestsNamed("IOCTL_SET_CALIBRATION");
    ASSERT_EQ(1u, calibrations.size());
    EXPECT_EQ(0, calibrations[0].value("status").toInt(-1));
    // Two bytes of check and count, then the four corners of five bytes each.
    EXPECT_EQ(2 + 4 * 5, settings("sent").value("calibration").toString().size() / 2);
    EXPECT_TRUE(deviceModel.hasLinearization());
}

TEST_F(CalibrationEmulatedTest, TouchReportIsReadOnceThenNotValid) {
    model::QWDriverInterface &deviceModel = currentController();
    // True enters the mode on all controllers, false on the current one; here there is a single
    // controller, so both would reach it.
    deviceModel.enterCalibrationMode(true);
    EXPECT_TRUE(emulator_.controllerState(0).value("calibration_mode").toBool());
    ASSERT_TRUE(emulator_.press(0, 1234, 2345));

    const model::TouchReport first = deviceModel.readTouchReport(model::kRawReport);
    EXPECT_TRUE(first.valid);
    EXPECT_EQ(1234, first.x);
    EXPECT_EQ(2345, first.y);
    EXPECT_NE(0, first.state);
    // No new touch has arrived since the first read, so the report is marked not valid but keeps
    // the last position instead of falling back to zero.
    const model::TouchReport again = deviceModel.readTouchReport(model::kRawReport);
    EXPECT_FALSE(again.valid);
    EXPECT_EQ(1234, again.x);
    EXPECT_EQ(2345, again.y);

    ASSERT_TRUE(emulator_.release(0));
    // Lifting the finger counts as a new report: it is valid again, and the state of 0 tells it
    // from a touch.
    const model::TouchReport lifted = deviceModel.readTouchReport(model::kRawReport);
    EXPECT_TRUE(lifted.valid);
    EXPECT_EQ(0, lifted.state);

    deviceModel.leaveCalibrationMode(true);
    EXPECT_FALSE(emulator_.controllerState(0).value("calibration_mode").toBool());
}

}  // namespace
}  // namespace korvex::test

namespace korvex::test {
namespace {

class SerialLinearizationTest : public EmulatedModelTest {
protected:
    // The scenario replaces the default world with one serial controller, so requests take the
    // tunnel route.
    SerialLinearizationTest() : EmulatedModelTest(R"({"controllers": [{"kind": "serial"}]})") {}
};

// The tunnel does not say how many bytes the driver answered, so the table's own
// count has to: a serial controller with the identity table has no linearization.
TEST_F(SerialLinearizationTest, IdentityTableReadsAsNoLinearization) {
    useDisplays(1);
    model::QWDriverInterface &deviceModel = build();
    ASSERT_EQ(0, deviceModel.selectController(0, false, true));
    EXPECT_FALSE(deviceModel.hasLinearization());

    std::vector<model::PointRecord> records = {
        calibrationPoint(0x11, 200, 200), calibrationPoint(0xF1, 3900, 220),
        calibrationPoint(0xFF, 3880, 3900), calibrationPoint(0x1F, 180, 3870),
        calibrationPoint(0x88, 2050, 2000)};
    // These five points differ from the identity table, so the same query must now give true.
    deviceModel.sendCalibration(model::CalibrationMode::Linearization, 5, records.data());
    EXPECT_TRUE(deviceModel.hasLinearization());
}

}  // namespace
}  // namespace korvex::test
