// What the drivers keep for calibration, linearization, displays and touches, over
// the USB driver's device and the serial tunnel alike.
#include <gtest/gtest.h>

#include <QProcess>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/packetbuilder.h"
#include "driver/requestcodes.h"
#include "driverclient.h"
#include "platform/hive/registry.h"
#include "setup/hex.h"
#include "support/emulatorprocess.h"

namespace korvex::emu {
namespace {

namespace ioctl = driver::ioctl;
using driver::defaultLinearizationTable;
using driver::packetCheckByte;
using driver::PacketPoint;

using test::driverRequest;
using test::packetOf;
using test::u32Buffer;
using test::u32Of;

// Runs a real emulator process and sends it driver requests, then compares the answers with the
// state the emulator reports about itself. The parameterized tests run once over the serial tunnel
// and once over the USB driver, with two controllers of that kind and the first one selected. Much
// of what they check rests on two copies of the settings: "sent" is what is in effect now, and
// "stored" is what survives a reload or restart. The ScreenTouches tests start from desktop
// coordinates instead and follow a touch through the sensor's transform to the raw value and the
// pointer.
constexpr size_t kPacketBuffer = 500;

// The first value of a point names its place on the grid, with x in the high and y in the low four
// bits. 0x11 is the corner where both are 0, 0xF1 has x at its maximum, 0xFF has both there and
// 0x1F has only y there. The other two numbers are the raw values measured at that place.
const std::vector<PacketPoint> kSkewedCorners = {
    {0x11, 200, 300}, {0xF1, 3900, 250}, {0xFF, 3850, 3800}, {0x1F, 150, 3900}};

struct Report {
    int32_t x;
    int32_t y;
    uint32_t state;
};

// The first four bytes hold x in the upper and y in the lower half, and the next four hold the
// state. The casts through int16_t keep the sign, so a half of 0xFFFF becomes -1 and not 65535.
Report reportOf(const std::vector<uint8_t> &answer) {
    const uint32_t position = u32Of(answer);
    return Report{static_cast<int16_t>(position >> 16), static_cast<int16_t>(position & 0xFFFF),
                  u32Of(std::vector<uint8_t>(answer.begin() + 4, answer.end()))};
}

std::vector<uint8_t> pointBuffer(int32_t x, int32_t y) {
    std::vector<uint8_t> buffer = u32Buffer(static_cast<uint32_t>(x));
    const std::vector<uint8_t> second = u32Buffer(static_cast<uint32_t>(y));
    buffer.insert(buffer.end(), second.begin(), second.end());
    return buffer;
}

// The text must not be longer than size, and needs one byte less to keep a terminating zero.
std::vector<uint8_t> textBuffer(const std::string &text, size_t size) {
    std::vector<uint8_t> buffer(size, 0);
    std::copy(text.begin(), text.end(), buffer.begin());
    return buffer;
}

// Each test gets a fixture and an emulator process of its own, so settings stored by one test are
// not there for the next.
class CalibrationRequests : public testing::TestWithParam<ControllerKind> {
protected:
    void SetUp() override {
        const std::string kind = kindName(GetParam());
        emulator_ = std::make_unique<test::EmulatorProcess>(R"({"controllers":[{"kind":")" + kind +
                                                            R"(","id":3},{"kind":")" + kind +
                                                            R"(","id":5}]})");
        ASSERT_TRUE(emulator_->isRunning()) << emulator_->error();
        // The requests carry no controller number; they go to the one selected last. Id 3 is the
        // emulator's position 0, which is why the helpers below look at position 0 by default.
        ASSERT_TRUE(request(ioctl::kSelectController, u32Buffer(3)));
    }

    // The buffer is both input and room for the answer, so a request that reads something must be
    // given a buffer of the right size. An empty result means that the driver refused the request.
    std::optional<std::vector<uint8_t>> request(uint32_t code, std::vector<uint8_t> buffer = {}) {
        return driverRequest(GetParam(), code, std::move(buffer));
    }

    Report read(uint32_t code) {
        const auto answer = request(code, std::vector<uint8_t>(8, 0));
        EXPECT_TRUE(answer);
        return answer ? reportOf(*answer) : Report{0, 0, 0};
    }

    QJsonObject settings(const char *copy, int position = 0) const {
        return emulator_->controllerState(position).value(copy).toObject();
    }

    // A field that is missing or null gives an empty string. The tests rely on this to see that no
    // calibration is in effect.
    std::string settingsText(const char *copy, const char *field) const {
        return settings(copy).value(field).toString().toStdString();
    }

    std::string parametersKey() const {
        return emulator_->controllerState(0).value("parameters_key").toString().toStdString();
    }

    std::unique_ptr<test::EmulatorProcess> emulator_;
};

TEST_P(CalibrationRequests, PacketsAreCheckedBeforeTheyTakeEffect) {
    const std::vector<uint8_t> good = packetOf(kSkewedCorners, kPacketBuffer);
    std::vector<uint8_t> badCheck = good;
    badCheck[0] ^= 0x40;
    // The check byte is made right for a count of zero, so that the count itself is the reason for
    // the refusal.
    std::vector<uint8_t> noPoints(kPacketBuffer, 0);
    noPoints[0] = packetCheckByte(noPoints.data() + 1, 1);
    std::vector<uint8_t> tooMany = good;
    // A packet takes two bytes plus five for each point. A hundred points would need 502 bytes,
    // two more than the buffer holds.
    tooMany[1] = 100;
    struct Case {
        const char *name;
        const std::vector<uint8_t> &buffer;
        bool accepted;
    } cases[] = {{"wrong check byte", badCheck, false},
                 {"no points", noPoints, false},
                 {"more points than fit", tooMany, false},
                 {"good packet", good, true}};
    // Only the packet is kept and not the rest of the 500-byte buffer: four points make 2 + 4 * 5
    // = 22 bytes.
    const std::string goodHex = toHex(good.data(), 22);
    for (const auto &[code, field] : {std::pair{ioctl::kSetCalibration, "calibration"},
                                      std::pair{ioctl::kSetLinearization, "linearization"}}) {
        // Read before the cases run, because the two fields start differently. The good packet
        // comes last in the list, as it changes the sent copy that the refused ones are compared
        // with.
        const std::string before = settingsText("sent", field);
        for (const Case &testCase : cases) {
            SCOPED_TRACE(std::string(field) + ": " + testCase.name);
            EXPECT_EQ(request(code, testCase.buffer).has_value(), testCase.accepted);
            EXPECT_EQ(settingsText("sent", field), testCase.accepted ? goodHex : before);
        }
        // Even the accepted packet leaves the stored copy alone. Storing it takes a save request
        // of its own.
        EXPECT_EQ(settingsText("stored", field), before);
    }
}

// Changes four settings but saves only the first calibration and the right click. The reload must
// then bring back the saved calibration over the later one, return the linearization and the touch
// settings to what they were before, and leave the right click as it was set.
TEST_P(CalibrationRequests, SaveStoresAndReloadGoesBack) {
    const std::vector<uint8_t> saved = packetOf(kSkewedCorners, kPacketBuffer);
    const std::vector<uint8_t> unsaved = packetOf({{0x88, 2000, 2000}}, kPacketBuffer);
    ASSERT_TRUE(request(ioctl::kSetCalibration, saved));
    ASSERT_TRUE(request(ioctl::kSaveCalibration));
    ASSERT_TRUE(request(ioctl::kSetCalibration, unsaved));
    ASSERT_TRUE(request(ioctl::kSetLinearization, saved));
    ASSERT_TRUE(request(ioctl::kSetTouchSettings, u32Buffer(0x90)));
    ASSERT_TRUE(request(ioctl::kSetRightClick, pointBuffer(700, 40)));
    ASSERT_TRUE(request(ioctl::kSaveRightClick));
    // One point makes a packet of 7 bytes. Checking it here proves that the second calibration was
    // in effect, so the reload has something to undo.
    EXPECT_EQ(settingsText("sent", "calibration"), toHex(unsaved.data(), 7));
    ASSERT_TRUE(request(ioctl::kReloadSettings));
    EXPECT_EQ(settingsText("sent", "calibration"), toHex(saved.data(), 22));
    EXPECT_EQ(settingsText("sent", "linearization"), toHex(defaultLinearizationTable()));
    EXPECT_EQ(u32Of(*request(ioctl::kGetTouchSettings, std::vector<uint8_t>(4))), 0x81080802u);
    EXPECT_EQ(*request(ioctl::kGetRightClick, std::vector<uint8_t>(8)), pointBuffer(700, 40));
}

// Like a reload, but the values have to come through the end of the process. The linearization and
// DISPLAY2 were saved; the calibration and DISPLAY3 were only sent, so they are gone.
TEST_P(CalibrationRequests, RestartKeepsStoredValuesAndDropsUnsavedOnes) {
    const std::vector<uint8_t> saved = packetOf(kSkewedCorners, kPacketBuffer);
    ASSERT_TRUE(request(ioctl::kSetLinearization, saved));
    ASSERT_TRUE(request(ioctl::kSaveLinearization));
    ASSERT_TRUE(request(ioctl::kSetDisplayName, textBuffer("DISPLAY2", 50)));
    ASSERT_TRUE(request(ioctl::kSaveDisplay));
    ASSERT_TRUE(request(ioctl::kSetCalibration, saved));
    ASSERT_TRUE(request(ioctl::kSetDisplayName, textBuffer("DISPLAY3", 50)));
    ASSERT_TRUE(emulator_->restart()) << emulator_->error();
    EXPECT_EQ(settingsText("sent", "linearization"), toHex(saved.data(), 22));
    EXPECT_EQ(settingsText("sent", "calibration"), "");
    EXPECT_EQ(emulator_->controllerState(0).value("display_text").toString(), "DISPLAY2");
}

TEST_P(CalibrationRequests, LinearizationAnswersTheCurrentTable) {
    auto table = request(ioctl::kGetLinearization, std::vector<uint8_t>(300, 0));
    ASSERT_TRUE(table);
    const std::vector<uint8_t> &defaultTable = defaultLinearizationTable();
    // The tunnel hands back the whole report; only the USB driver says how much it wrote.
    if (GetParam() == ControllerKind::Usb) {
        EXPECT_EQ(table->size(), 22u);
    }
    EXPECT_TRUE(std::equal(defaultTable.begin(), defaultTable.end(), table->begin()));
    // Nine points make 2 + 9 * 5 = 47 bytes, more than the default table's 22. This shows that the
    // answer follows the size of the current table, and the byte after it must still be zero.
    const std::vector<uint8_t> nine =
        packetOf(std::vector<PacketPoint>(9, PacketPoint{0x88, 1000, 1000}), kPacketBuffer);
    ASSERT_TRUE(request(ioctl::kSetLinearization, nine));
    table = request(ioctl::kGetLinearization, std::vector<uint8_t>(300, 0));
    ASSERT_TRUE(table);
    EXPECT_TRUE(std::equal(nine.begin(), nine.begin() + 47, table->begin()));
    EXPECT_EQ((*table)[47], 0);
}

// The default table leaves a point unchanged. With the skewed corners set, the raw values measured
// at two opposite corners come out as the ends of the range, 0 and 4095. A point takes 8 bytes, so
// a buffer of 4 is refused.
TEST_P(CalibrationRequests, ConvertPointThroughTheLinearization) {
    EXPECT_EQ(*request(ioctl::kConvertPoint, pointBuffer(1234, 567)), pointBuffer(1234, 567));
    ASSERT_TRUE(request(ioctl::kSetLinearization, packetOf(kSkewedCorners, kPacketBuffer)));
    EXPECT_EQ(*request(ioctl::kConvertPoint, pointBuffer(200, 300)), pointBuffer(0, 0));
    EXPECT_EQ(*request(ioctl::kConvertPoint, pointBuffer(3850, 3800)), pointBuffer(4095, 4095));
    EXPECT_FALSE(request(ioctl::kConvertPoint, std::vector<uint8_t>(4)));
}

TEST_P(CalibrationRequests, TouchReportsAreHandedOutOnce) {
    // Bit 15 says that there is nothing new since the last read, and the lower bits repeat the
    // last state. A press reads as 0x0003 and then 0x8003, a move as 0x0001, and a release as 0
    // and then 0x8000.
    EXPECT_EQ(read(ioctl::kReadTouchRaw).state, 0x8000u);
    ASSERT_TRUE(request(ioctl::kSetLinearization, packetOf(kSkewedCorners, kPacketBuffer)));
    ASSERT_TRUE(emulator_->press(0, 200, 300));
    Report raw = read(ioctl::kReadTouchRaw);
    EXPECT_EQ(raw.x, 200);
    EXPECT_EQ(raw.y, 300);
    EXPECT_EQ(raw.state, 0x0003u);
    EXPECT_EQ(read(ioctl::kReadTouchRaw).state, 0x8003u);
    // Each kind is handed out on its own.
    const Report linearized = read(ioctl::kReadTouchLinearized);
    EXPECT_EQ(linearized.x, 0);
    EXPECT_EQ(linearized.y, 0);
    EXPECT_EQ(linearized.state, 0x0003u);
    EXPECT_EQ(read(ioctl::kReadTouchLinearized).state, 0x8003u);
    ASSERT_TRUE(emulator_->move(0, 210, 310));
    EXPECT_EQ(read(ioctl::kReadTouchRaw).state, 0x0001u);
    ASSERT_TRUE(emulator_->release(0));
    raw = read(ioctl::kReadTouchRaw);
    // The release carries the position of the last move.
    EXPECT_EQ(raw.x, 210);
    EXPECT_EQ(raw.state, 0u);
    EXPECT_EQ(read(ioctl::kReadTouchRaw).state, 0x8000u);
    // Touches on the other controller are not this one's reports.
    ASSERT_TRUE(emulator_->touch(1, 5, 5));
    EXPECT_EQ(read(ioctl::kReadTouchRaw).state, 0x8000u);
}

TEST_P(CalibrationRequests, ActivityFavoursTheControllerTouchedLast) {
    // Selects the controller before asking, so the order in which a comparison evaluates its two
    // sides does not matter. The controller asked last stays selected.
    auto activity = [&](uint32_t id) {
        EXPECT_TRUE(request(ioctl::kSelectController, u32Buffer(id)));
        return u32Of(*request(ioctl::kGetActivity, std::vector<uint8_t>(4)));
    };
    EXPECT_EQ(activity(3), 0u);
    EXPECT_EQ(activity(5), 0u);
    ASSERT_TRUE(emulator_->touch(0, 100, 100, 50));
    ASSERT_TRUE(emulator_->touch(1, 100, 100));
    EXPECT_GT(activity(5), activity(3));
    EXPECT_GT(activity(3), 0u);
    // The first controller had the lower value a moment ago. Touching it again must turn the order
    // round, so the value depends on when a controller was touched and not on its position.
    ASSERT_TRUE(emulator_->touch(0, 100, 100));
    EXPECT_GT(activity(3), activity(5));
}

TEST_P(CalibrationRequests, DisplayNameRoundTrip) {
    // Reads the answer as text up to its first zero byte, so padding does not count.
    auto display = [&]() {
        const auto answer = request(ioctl::kGetControllerDisplay, std::vector<uint8_t>(100, 0));
        return answer ? std::string(reinterpret_cast<const char *>(answer->data())) : "<failed>";
    };
    EXPECT_EQ(display(), "\\\\.\\DISPLAY1");
    ASSERT_TRUE(request(ioctl::kSetDisplayName, textBuffer("DISPLAY2", 50)));
    EXPECT_EQ(display(), "DISPLAY2");
    // DISPLAY2 was never saved, so the reload returns to the name in effect at the start.
    ASSERT_TRUE(request(ioctl::kReloadSettings));
    EXPECT_EQ(display(), "\\\\.\\DISPLAY1");
    ASSERT_TRUE(request(ioctl::kSetDisplayName, textBuffer("Unassigned", 200)));
    ASSERT_TRUE(request(ioctl::kSaveDisplay));
    ASSERT_TRUE(request(ioctl::kReloadSettings));
    EXPECT_EQ(display(), "Unassigned");
    EXPECT_EQ(settingsText("stored", "display_name"), "Unassigned");
    // Apply puts the stored assignment into effect, not one that was never saved.
    ASSERT_TRUE(request(ioctl::kSetDisplayName, textBuffer("DISPLAY2", 50)));
    ASSERT_TRUE(request(ioctl::kApplyDisplay));
    EXPECT_EQ(display(), "Unassigned");
    // A name the display request could not answer is refused.
    EXPECT_FALSE(request(ioctl::kSetDisplayName, textBuffer(std::string(120, 'D'), 200)));
    EXPECT_EQ(display(), "Unassigned");
}

// Writes to the emulator's registry directly, past the driver, to see when and how the driver
// picks values up. The value stays unseen until the reload request.
TEST_P(CalibrationRequests, ParametersTheDriverReadsAndWrites) {
    const platform::RegistryHive hive(emulator_->registryPath());
    platform::RegistryKey key;
    ASSERT_EQ(hive.openKey(parametersKey(), platform::RegistryAccess::FullAccess, key), 0);
    ASSERT_EQ(key.setValue("EEEnable", platform::RegistryValue::dword(1)), 0);
    // A damaged stored packet is not applied.
    std::vector<uint8_t> damaged = packetOf(kSkewedCorners);
    // The check byte is left as it was, so it no longer matches the changed point.
    damaged[4] ^= 0x10;
    ASSERT_EQ(key.setValue("CalibrationData", platform::RegistryValue::binary(damaged)), 0);
    EXPECT_TRUE(settings("sent").value("ee_enable").isNull());
    ASSERT_TRUE(request(ioctl::kReloadSettings));
    EXPECT_EQ(settings("sent").value("ee_enable").toInt(), 1);
    EXPECT_EQ(settingsText("sent", "calibration"), "");
    // Edge acceleration has no save request: the driver keeps it at once.
    ASSERT_TRUE(request(ioctl::kSetEdgeAcceleration, {0x1E, 0x14, 0x0A, 0x04, 0x05}));
    EXPECT_EQ(settingsText("stored", "edge_acceleration"), "1e140a0405");
    const auto edge = key.value("EdgeAccel");
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->data, (std::vector<uint8_t>{0x1E, 0x14, 0x0A, 0x04, 0x05}));
}

// The kind's name ends each test's name, so a failure shows which driver it came from.
INSTANTIATE_TEST_SUITE_P(BothDrivers, CalibrationRequests,
                         testing::Values(ControllerKind::Serial, ControllerKind::Usb),
                         [](const testing::TestParamInfo<ControllerKind> &testInfo) {
                             return std::string(kindName(testInfo.param));
                         });

TEST(ScreenTouches, ACornerGivesTheTransformsRawValue) {
    auto emulator = test::EmulatorProcess::fromFile("dual-display.json");
    ASSERT_TRUE(emulator->isRunning()) << emulator->error();
    // The point is in desktop coordinates, where the second display begins at x = 1920. Its left
    // edge gives a high raw x, 4003, and its right edge a low one, 87, because the axis is
    // reversed.
    ASSERT_TRUE(emulator->touchScreen(1, 1920, 0));
    QJsonObject raw =
        emulator->controllerState(1).value("touch").toObject().value("raw_report").toObject();
    // The second sensor's x axis runs right to left, turned and distorted a little.
    EXPECT_EQ(raw.value("x").toInt(), 4003);
    EXPECT_EQ(raw.value("y").toInt(), 233);
    QProcess touch;
    // Makes the same kind of touch through the command-line tool, which as a separate process has
    // to reach the emulator that is already running.
    touch.start(qEnvironmentVariable("KORVEX_EMU"),
                {"touch", "--controller", "1", "--screen", "3840", "1080"});
    ASSERT_TRUE(touch.waitForFinished(20000));
    EXPECT_EQ(touch.exitCode(), 0);
    raw = emulator->controllerState(1).value("touch").toObject().value("raw_report").toObject();
    EXPECT_EQ(raw.value("x").toInt(), 87);
    EXPECT_EQ(raw.value("y").toInt(), 3847);
    // The first sensor covers the first display only.
    EXPECT_FALSE(emulator->touchScreen(0, 2500, 500));
}

// The raw values of `count` touches at one desktop point of a freshly started sensor.
std::vector<std::pair<int, int>> touchesAt(const std::string &screenJson, int count) {
    test::EmulatorProcess emulator(R"({"controllers": [{"screen": )" + screenJson + "}]}");
    std::vector<std::pair<int, int>> touches;
    if (!emulator.isRunning()) {
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded and
        // the empty list goes back to the caller, whose comparison then fails too.
        ADD_FAILURE() << emulator.error();
        return touches;
    }
    for (int touch = 0; touch < count; ++touch) {
        EXPECT_TRUE(emulator.touchScreen(0, 960, 540));
        const QJsonObject raw =
            emulator.controllerState(0).value("touch").toObject().value("raw_report").toObject();
        touches.emplace_back(raw.value("x").toInt(), raw.value("y").toInt());
    }
    return touches;
}

TEST(ScreenTouches, NoiseIsSeededAndReproducible) {
    const auto noisy = touchesAt(R"({"noise": 3, "noise_seed": 7})", 6);
    ASSERT_EQ(noisy.size(), 6u);
    // A new emulator with the same seed gives the same touches; another seed others.
    EXPECT_EQ(touchesAt(R"({"noise": 3, "noise_seed": 7})", 6), noisy);
    EXPECT_NE(touchesAt(R"({"noise": 3, "noise_seed": 8})", 6), noisy);
    int moved = 0;
    for (const auto &[x, y] : noisy) {
        // (2045, 2050) is what the transform gives for the middle of the screen. The noise may
        // move a touch by no more than 20 from there, and at least one of the six has to move, or
        // the noise would not be working.
        EXPECT_NEAR(x, 2045, 20);
        EXPECT_NEAR(y, 2050, 20);
        moved += x != 2045 || y != 2050;
    }
    EXPECT_GT(moved, 0);
    // Without noise every touch lands on the transform's value.
    const std::vector<std::pair<int, int>> exact(4, {2045, 2050});
    EXPECT_EQ(touchesAt(R"({"noise": 0, "noise_seed": 7})", 4), exact);
    EXPECT_EQ(touchesAt("{}", 4), exact);
}

TEST(ScreenTouches, ACalibrationCorrectsThePointer) {
    auto emulator = test::EmulatorProcess::fromFile("dual-display.json");
    ASSERT_TRUE(emulator->isRunning()) << emulator->error();
    auto pointer = [&] {
        return emulator->controllerState(0).value("touch").toObject().value("pointer").toObject();
    };
    ASSERT_TRUE(emulator->touchScreen(0, 0, 0));
    // Without a calibration the pointer takes the raw value, so the top left corner of the screen
    // puts it at 159 and not at 0.
    EXPECT_EQ(pointer().value("x").toInt(), 159);
    // The corners as the sensor measures them, at the grid corners they belong to.
    const std::vector<uint8_t> corners =
        packetOf({{0x11, 159, 180}, {0xF1, 3945, 226}, {0xFF, 3931, 3920}, {0x1F, 145, 3874}},
                 kPacketBuffer);
    ASSERT_TRUE(driverRequest(ControllerKind::Usb, ioctl::kSetCalibration, corners));
    ASSERT_TRUE(emulator->touchScreen(0, 0, 0));
    EXPECT_EQ(pointer().value("x").toInt(), 0);
    EXPECT_EQ(pointer().value("y").toInt(), 0);
    ASSERT_TRUE(emulator->touchScreen(0, 960, 540));
    // The middle is not one of the calibrated points but is worked out between the four corners,
    // hence the tolerance.
    EXPECT_NEAR(pointer().value("x").toInt(), 2048, 8);
    EXPECT_NEAR(pointer().value("y").toInt(), 2048, 8);
    // In calibration mode touches are reported but leave the pointer where it was.
    ASSERT_TRUE(driverRequest(ControllerKind::Usb, ioctl::kEnterCalibrationMode, {}));
    ASSERT_TRUE(emulator->touchScreen(0, 1920, 1080));
    // The calibrated pointer would have gone to the bottom right corner, near 4095. It is still at
    // the middle, where the touch before left it.
    EXPECT_NEAR(pointer().value("x").toInt(), 2048, 8);
}

}  // namespace
}  // namespace korvex::emu
