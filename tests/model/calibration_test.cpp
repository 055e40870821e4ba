/*
 * Checks which driver requests a calibration produces, in which order and with which bytes, and
 * what it leaves in the registry. A fake driver logs each request, and a layer in front of it lets
 * a test change the answer the model sees. Tests set a mark in that log, act on the model and then
 * compare the requests after the mark. The mark must be moved before each step that is to be
 * judged alone.
 */
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "calibrationpoint.h"
#include "link/ioctlcodes.h"
#include "link/littleendian.h"
#include "link/usbids.h"
#include "model/calibrationkind.h"
#include "model/calibrationpacket.h"
#include "modelfixture.h"
#include "platform/hive/registry.h"

namespace korvex::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The fake USB driver with some requests answered by the test: an answer may
// rewrite the buffer, shorten it (the bytes the driver returns) or fail.
class ScriptedDriverDevice : public platform::DriverDevice {
public:
    using Answer = std::function<bool(Bytes &data)>;

    // The inner fake is held by reference and must outlive this object.
    explicit ScriptedDriverDevice(FakeDriverDevice &inner) : inner_(inner) {}

    // The inner fake runs first, so its log holds the request as the model sent it, even when the
    // scripted answer then rewrites the buffer.
    Result request(uint32_t code, uint8_t *buffer, uint32_t &size) override {
        const Result result = inner_.request(code, buffer, size);
        const auto answer = answers.find(code);
        // A failure of the inner fake is passed on as it is; a script can turn success into
        // failure but not the reverse.
        if (result != Result::Done || answer == answers.end()) {
            return result;
        }
        // The answer works on a copy, so one that returns false leaves the caller's buffer as the
        // inner fake left it.
        Bytes data(buffer, buffer + size);
        if (!answer->second(data)) {
            return Result::Failed;
        }
        // An answer can shrink the size but not grow it, which keeps the copy inside the caller's
        // buffer. With 300 bytes offered, a 27-byte answer sets the size to 27 and leaves the
        // other bytes alone.
        size = static_cast<uint32_t>(std::min<size_t>(size, data.size()));
        std::copy_n(data.begin(), size, buffer);
        return Result::Done;
    }

    // Answers are looked up at each request, so a test may add one before or after the model is
    // built. Whatever an answer captures by reference must still exist when the request comes.
    std::map<uint32_t, Answer> answers;

private:
    FakeDriverDevice &inner_;
};

// One portrait display turned by 90 degrees, the value expected under BaseOrientation. The list is
// public so that a test can empty it and look at the case without a display.
class RotatedDisplays : public platform::DisplaySource {
public:
    std::vector<platform::DisplayInfo> displays() override { return list; }
    platform::DisplayRect virtualDesktop() override { return {0, 0, 1920, 1080}; }
    int doubleClickDistance() override { return 4; }
    int doubleClickTimeMs() override { return 400; }
    std::vector<platform::DisplayInfo> list = {{"DISPLAY1", {0, 0, 1080, 1920}, true, 90}};
};

// The 1A at the end is the 0x1A given to the fake controller in the fixture's constructor, written
// in hex.
constexpr const char *kParametersKey =
    "SYSTEM\\CurrentControlSet\\Services\\Korvexu\\Korvexu1A\\parameters";

// Calibration requests have a fixed size, with zeros after the packet. The packet must not be
// longer than kCalibrationRequestSize, because the copy does not check.
Bytes padded(const Bytes &packet) {
    Bytes request(model::kCalibrationRequestSize, 0);
    std::copy(packet.begin(), packet.end(), request.begin());
    return request;
}

class CalibrationTest : public ModelFixture {
protected:
    // The first number is the id the driver selects by, the second the one used in the registry
    // key's name.
    CalibrationTest() { usbDriver_.controllers = {{3, 0x1A, "\\\\.\\DISPLAY1"}}; }

    // Puts the scripted device and the rotated display in place of the fixture's own. A second
    // call replaces the model, so references from an earlier call become invalid.
    model::QWDriverInterface &buildModel() {
        model_ = std::make_unique<model::QWDriverInterface>(
            model::PlatformServices{hive_, scripted_, hid_, rotatedDisplays_, sleeper_});
        return *model_;
    }

    // One USB controller, current, with an existing parameters key.
    model::QWDriverInterface &currentController() {
        // The key has to exist before the first send, as the orientation is written only under an
        // existing key.
        seedHive(std::string("[HKEY_LOCAL_MACHINE\\") + kParametersKey + "]\n");
        model::QWDriverInterface &deviceModel = buildModel();
        deviceModel.selectController(0, false, false);
        // The mark is set after selection, so requests made while building and selecting do not
        // show up in newRequests().
        requestsBefore_ = usbDriver_.requests.size();
        return deviceModel;
    }

    // Returns a copy taken now; requests made later need another call.
    std::vector<uint32_t> newRequests() const {
        return {usbDriver_.requests.begin() + static_cast<std::ptrdiff_t>(requestsBefore_),
                usbDriver_.requests.end()};
    }

    // The buffer of the n-th request since currentController().
    const Bytes &newRequestData(size_t n) const {
        // Codes and buffers are logged side by side, so one index fits both lists.
        return usbDriver_.requestData[requestsBefore_ + n];
    }

    // A missing key and a missing value both give nullopt. The key is opened afresh on each call,
    // so the result shows the latest write.
    std::optional<platform::RegistryValue> parameter(const char *name) const {
        platform::RegistryKey key;
        if (hive_.openKey(kParametersKey, platform::RegistryAccess::Read, key) != 0) {
            return std::nullopt;
        }
        return key.value(name);
    }

    // The fixture's driver device belongs to the base class and so is constructed before this
    // member takes a reference to it.
    ScriptedDriverDevice scripted_{driverDevice_};
    RotatedDisplays rotatedDisplays_;
    size_t requestsBefore_ = 0;
};

// Records in an order where the centre comes first, so only record order, not
// target order, decides which corners are converted.
const std::vector<model::PointRecord> kFivePoints = {
    calibrationPoint(0x88, 2000, 2000), calibrationPoint(0x11, 0x100, 0x200),
    calibrationPoint(0xF1, 0xE00, 0x210), calibrationPoint(0xFF, 0xE10, 0xD00),
    calibrationPoint(0x1F, 0x110, 0xD10)};

// The expected requests are listed in the order the driver must receive them.
struct ModeCase {
    model::CalibrationMode mode;
    std::vector<uint32_t> requests;
};

TEST_F(CalibrationTest, EachModeSendsItsPacketsAndStoresTheCalibrationPacket) {
    using namespace link;
    const ModeCase cases[] = {
        {model::CalibrationMode::Calibration, {IOCTL_SET_LINEARIZATION, IOCTL_SET_CALIBRATION}},
        {model::CalibrationMode::Linearization,
         {IOCTL_SET_LINEARIZATION, IOCTL_CONVERT_POINT, IOCTL_CONVERT_POINT, IOCTL_CONVERT_POINT,
          IOCTL_CONVERT_POINT, IOCTL_SET_CALIBRATION}},
        {model::CalibrationMode::Alignment, {IOCTL_SET_CALIBRATION}},
    };
    // The driver's conversion moves every point, so the corner packet shows it.
    scripted_.answers[IOCTL_CONVERT_POINT] = [](Bytes &data) {
        // The offsets differ for x and y so that a swap would show: (0x100, 0x200) comes back as
        // (0x105, 0x207).
        storeU32(data.data(), loadU32(data.data()) + 5);
        storeU32(data.data() + 4, loadU32(data.data() + 4) + 7);
        return true;
    };
    model::QWDriverInterface &deviceModel = currentController();
    for (const ModeCase &modeCase : cases) {
        SCOPED_TRACE(static_cast<int32_t>(modeCase.mode));
        // Each mode is judged on its own requests, so the mark moves past those of the mode
        // before.
        requestsBefore_ = usbDriver_.requests.size();
        std::vector<model::PointRecord> records = kFivePoints;
        deviceModel.sendCalibration(modeCase.mode, 5, records.data());
        ASSERT_EQ(modeCase.requests, newRequests());

        const Bytes allPoints = model::buildCalibrationPacket(records.data(), 5);
        // Calibration and Alignment send all five points, a packet of 2 + 5 * 5 = 27 bytes.
        // Linearization replaces this expectation below.
        Bytes calibration = allPoints;
        if (modeCase.mode == model::CalibrationMode::Calibration) {
            EXPECT_EQ(padded(model::defaultLinearizationTable()), newRequestData(0));
        } else if (modeCase.mode == model::CalibrationMode::Linearization) {
            EXPECT_EQ(padded(allPoints), newRequestData(0));
            // A conversion request is x and then y as two little-endian words. The first one must
            // be for 0x11, although the centre is the first record, which shows that the centre is
            // passed over.
            Bytes firstCorner(8);
            storeU32(firstCorner.data(), 0x100);
            storeU32(firstCorner.data() + 4, 0x200);
            EXPECT_EQ(firstCorner, newRequestData(1));
            const model::PointRecord corners[] = {
                calibrationPoint(0x11, 0x105, 0x207), calibrationPoint(0xF1, 0xE05, 0x217),
                calibrationPoint(0xFF, 0xE15, 0xD07), calibrationPoint(0x1F, 0x115, 0xD17)};
            // The calibration is built from the converted corners, not the raw ones, and has four
            // points: 2 + 4 * 5 = 22 bytes.
            calibration = model::buildCalibrationPacket(corners, 4);
        }
        // In each of the three modes the calibration packet is the last request, after any
        // linearization.
        EXPECT_EQ(padded(calibration), newRequestData(modeCase.requests.size() - 1));
        const auto stored = parameter("NAlignDataBase");
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(platform::registry_type::kBinary, stored->type);
        // The registry gets the packet without padding, so its length still tells the number of
        // points.
        EXPECT_EQ(calibration, stored->data);
        const auto orientation = parameter("BaseOrientation");
        ASSERT_TRUE(orientation.has_value());
        EXPECT_EQ(platform::RegistryValue::dword(90).data, orientation->data);
        EXPECT_TRUE(deviceModel.calibrationSent());
    }
}

TEST_F(CalibrationTest, OrientationGoesOnlyUnderAnExistingKeyAndIsZeroWithoutADisplay) {
    // No key is seeded and no display is left, so this one test covers both the missing key and
    // the fallback value.
    rotatedDisplays_.list.clear();
    model::QWDriverInterface &deviceModel = buildModel();
    deviceModel.selectController(0, false, false);
    std::vector<model::PointRecord> records = kFivePoints;
    deviceModel.sendCalibration(model::CalibrationMode::Alignment, 5, records.data());
    EXPECT_FALSE(parameter("BaseOrientation").has_value());
    // Storing the packet does create the key, but the orientation of the same send is not in it.
    ASSERT_TRUE(parameter("NAlignDataBase").has_value());

    // The key left by the first send now exists, so the second one writes the orientation, as 0
    // because there is no display to ask.
    deviceModel.sendCalibration(model::CalibrationMode::Alignment, 5, records.data());
    const auto orientation = parameter("BaseOrientation");
    ASSERT_TRUE(orientation.has_value());
    EXPECT_EQ(platform::RegistryValue::dword(0).data, orientation->data);
}

TEST_F(CalibrationTest, LinearizationWithoutFourCornersSendsNoCalibration) {
    model::QWDriverInterface &deviceModel = currentController();
    // Corner 0x1F is missing. The other three are still converted, as the expected list shows,
    // before the model gives up the calibration packet.
    std::vector<model::PointRecord> records = {
        calibrationPoint(0x11, 100, 100), calibrationPoint(0x88, 2000, 2000),
        calibrationPoint(0xF1, 4000, 100), calibrationPoint(0xFF, 4000, 4000)};
    deviceModel.sendCalibration(model::CalibrationMode::Linearization, 4, records.data());
    const std::vector<uint32_t> expected = {link::IOCTL_SET_LINEARIZATION,
                                            link::IOCTL_CONVERT_POINT, link::IOCTL_CONVERT_POINT,
                                            link::IOCTL_CONVERT_POINT};
    EXPECT_EQ(expected, newRequests());
    // The two flags are separate: the linearization did go out, so a later save has something to
    // store even though no calibration followed.
    EXPECT_TRUE(deviceModel.linearizationSent());
    EXPECT_FALSE(deviceModel.calibrationSent());
    EXPECT_FALSE(parameter("NAlignDataBase").has_value());
}

TEST_F(CalibrationTest, CountsAndModesThatCannotBeSentSendNothing) {
    model::QWDriverInterface &deviceModel = currentController();
    std::vector<model::PointRecord> records(model::kMaxPointRecords, calibrationPoint(0x11, 1, 1));
    // Each pair is a mode and a count. The first two have a valid mode but more than 99 points;
    // the last two have a fitting count but a mode outside the known range.
    const std::pair<int32_t, uint32_t> cases[] = {{0, 100}, {2, 255}, {3, 4}, {-1, 4}};
    for (const auto &[mode, count] : cases) {
        deviceModel.sendCalibration(static_cast<model::CalibrationMode>(mode), count,
                                    records.data());
    }
    EXPECT_TRUE(newRequests().empty());
    EXPECT_FALSE(deviceModel.calibrationSent());
    EXPECT_FALSE(deviceModel.linearizationSent());
    EXPECT_FALSE(parameter("NAlignDataBase").has_value());

    // 99 is the largest count that passes. Its packet has 2 + 5 * 99 = 497 bytes, and one request
    // carries it.
    deviceModel.sendCalibration(model::CalibrationMode::Alignment, 99, records.data());
    ASSERT_EQ(std::vector<uint32_t>{link::IOCTL_SET_CALIBRATION}, newRequests());
    EXPECT_EQ(2 + 5 * 99u, parameter("NAlignDataBase")->data.size());
}

// The hook keeps a reference to the counter, so the counter must live as long as the hook can be
// called.
model::QWDriverInterface::CommunicationHook countCall(int &calls) {
    return [&calls] { ++calls; };
}

TEST_F(CalibrationTest, SaveClearsTheSentFlagsAndDiscardKeepsThem) {
    model::QWDriverInterface &deviceModel = currentController();
    int begun = 0;
    int ended = 0;
    deviceModel.setBeginCommunicationHook(countCall(begun));
    deviceModel.setEndCommunicationHook(countCall(ended));
    std::vector<model::PointRecord> records = kFivePoints;
    // Calibration mode sends both packets and so sets both flags, which the steps below depend on.
    deviceModel.sendCalibration(model::CalibrationMode::Calibration, 5, records.data());

    requestsBefore_ = usbDriver_.requests.size();
    deviceModel.discardCalibration();
    // Discarding is a single reload request. It leaves both flags set, so the save that follows
    // still has work to do.
    EXPECT_EQ(std::vector<uint32_t>{link::IOCTL_RELOAD_SETTINGS}, newRequests());
    EXPECT_TRUE(deviceModel.linearizationSent());
    EXPECT_TRUE(deviceModel.calibrationSent());

    requestsBefore_ = usbDriver_.requests.size();
    deviceModel.saveCalibration();
    // Linearization is saved before calibration, the same order in which the two are sent.
    const std::vector<uint32_t> saves = {link::IOCTL_SAVE_LINEARIZATION,
                                         link::IOCTL_SAVE_CALIBRATION};
    EXPECT_EQ(saves, newRequests());
    EXPECT_FALSE(deviceModel.linearizationSent());
    EXPECT_FALSE(deviceModel.calibrationSent());
    // Send, discard and save have all run by now, and the hooks have counted two begin and two end
    // calls among them.
    EXPECT_EQ(2, begun);
    EXPECT_EQ(2, ended);

    requestsBefore_ = usbDriver_.requests.size();
    deviceModel.saveCalibration();
    // With both flags cleared by the first save, a second one has nothing to store and does not
    // touch the driver.
    EXPECT_TRUE(newRequests().empty());

    // Alignment sets the calibration flag alone, so the next save leaves the linearization request
    // out.
    deviceModel.sendCalibration(model::CalibrationMode::Alignment, 5, records.data());
    requestsBefore_ = usbDriver_.requests.size();
    deviceModel.saveCalibration();
    EXPECT_EQ(std::vector<uint32_t>{link::IOCTL_SAVE_CALIBRATION}, newRequests());
}

TEST_F(CalibrationTest, MapPointSetWritesCodesThenPlacesOrExtrapolates) {
    model::QWDriverInterface &deviceModel = buildModel();
    // The odd code and position make any write visible. There are six records because 6 is a count
    // without a point set.
    std::vector<model::PointRecord> records(6, calibrationPoint(0x77, 1234, 2345));
    const std::vector<model::PointRecord> untouched = records;
    EXPECT_FALSE(deviceModel.mapPointSet(6, records.data(), 1000, 1000, 20, true));
    const auto same = [](const model::PointRecord &a, const model::PointRecord &b) {
        return a.x == b.x && a.y == b.y && a.state == b.state && a.code == b.code;
    };
    EXPECT_TRUE(std::equal(untouched.begin(), untouched.end(), records.begin(), same));

    // With true, targets are placed on a 1000 by 1000 area. An inset of 20 is a percentage: 20 %
    // of 1000 gives 200 at the near edge and 800 at the far one.
    ASSERT_TRUE(deviceModel.mapPointSet(4, records.data(), 1000, 1000, 20, true));
    const int32_t placed[4][3] = {
        {0x11, 200, 200}, {0xF1, 800, 200}, {0xFF, 800, 800}, {0x1F, 200, 800}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(placed[i][0], records[static_cast<size_t>(i)].code);
        EXPECT_EQ(placed[i][1], records[static_cast<size_t>(i)].x);
        EXPECT_EQ(placed[i][2], records[static_cast<size_t>(i)].y);
    }
    // Records past the count stay as they were.
    EXPECT_EQ(0x77, records[4].code);

    // With false, the values are raw readings taken at the inset targets and are stretched to the
    // edges. The span of 2000 covers 60 % of the range, so 20 % is about 666.7: 3000 goes to 3666
    // and 1000 to 333. The codes, 0 on entry, are filled in as well.
    records = {calibrationPoint(0, 1000, 1000), calibrationPoint(0, 3000, 1000),
               calibrationPoint(0, 3000, 3000), calibrationPoint(0, 1000, 3000)};
    ASSERT_TRUE(deviceModel.mapPointSet(4, records.data(), 0, 0, 20, false));
    EXPECT_EQ(0xF1, records[1].code);
    EXPECT_EQ(3666, records[1].x);
    EXPECT_EQ(333, records[1].y);
}

TEST_F(CalibrationTest, TouchReportIsCachedPerKindAndKeptWhenNotValid) {
    // The first word has x in its high half and y in its low half. The second report would read as
    // 16 and 32, so those numbers would show up if a report that is not new were taken over.
    std::deque<std::pair<uint32_t, uint32_t>> reports = {
        {0xFFFB9000, 0x01},    // x -5 (signed), y 36864 (unsigned)
        {0x00100020, 0x8001},  // bit 15: no new report
    };
    scripted_.answers[link::IOCTL_READ_TOUCH_RAW] = [&reports](Bytes &data) {
        // Once both reports are used up the request fails, which gives the third read its case.
        if (reports.empty()) {
            return false;
        }
        // The buffer must go out zeroed, so nothing of an earlier report can pass for an answer.
        EXPECT_EQ(Bytes(8, 0), data);
        link::storeU32(data.data(), reports.front().first);
        link::storeU32(data.data() + 4, reports.front().second);
        reports.pop_front();
        return true;
    };
    scripted_.answers[link::IOCTL_READ_TOUCH_LINEARIZED] = [](Bytes &data) {
        data.resize(4);  // a short answer carries no state word
        return true;
    };
    model::QWDriverInterface &deviceModel = currentController();

    // The reads meet a new report, one with bit 15 set and a failed request. The last two return
    // the cached values of the first and differ from it in the valid flag alone.
    for (int read = 0; read < 3; ++read) {
        SCOPED_TRACE(read);
        const model::TouchReport report = deviceModel.readTouchReport(model::kRawReport);
        EXPECT_EQ(read == 0, report.valid);
        EXPECT_EQ(-5, report.x);
        EXPECT_EQ(36864, report.y);
        EXPECT_EQ(1, report.state);
    }
    const model::TouchReport linearized = deviceModel.readTouchReport(model::kLinearizedReport);
    EXPECT_FALSE(linearized.valid);
    // The linearized kind has its own cache, still empty here; sharing one with the raw kind would
    // give -5.
    EXPECT_EQ(0, linearized.x);
    const std::vector<uint32_t> sent = {link::IOCTL_READ_TOUCH_RAW, link::IOCTL_READ_TOUCH_RAW,
                                        link::IOCTL_READ_TOUCH_RAW,
                                        link::IOCTL_READ_TOUCH_LINEARIZED};
    EXPECT_EQ(sent, newRequests());
    // A kind outside the two known ones yields a report that is not valid.
    EXPECT_FALSE(deviceModel.readTouchReport(2).valid);
}

struct LinearizationCase {
    const char *name;
    bool fails;
    Bytes answer;
    bool expected;
};

// Index 0 is the check byte. The index must lie inside the default table, as it is not checked.
Bytes changedAt(size_t index, uint8_t value) {
    Bytes table = model::defaultLinearizationTable();
    table[index] = value;
    return table;
}

TEST_F(CalibrationTest, HasLinearizationComparesTheTableWithTheDefault) {
    const LinearizationCase cases[] = {
        {"no bytes", false, {}, false},
        {"request failed", true, model::defaultLinearizationTable(), false},
        {"default table", false, model::defaultLinearizationTable(), false},
        {"default points, other check byte", false, changedAt(0, 0x55), false},
        {"one coordinate differs", false, changedAt(21, 0xF0), true},
        {"other length", false, Bytes(27, 0), true},
    };
    // The answer reads this variable through a reference, so assigning the next case to it changes
    // the driver's reply without a new script.
    LinearizationCase current = cases[0];
    scripted_.answers[link::IOCTL_GET_LINEARIZATION] = [&current](Bytes &data) {
        // The model offers room for 300 bytes and judges by how many come back: none means no
        // linearization, and a length other than the default table's means there is one.
        EXPECT_EQ(300u, data.size());
        data = current.answer;
        return !current.fails;
    };
    model::QWDriverInterface &deviceModel = currentController();
    for (const LinearizationCase &linearizationCase : cases) {
        SCOPED_TRACE(linearizationCase.name);
        current = linearizationCase;
        EXPECT_EQ(linearizationCase.expected, deviceModel.hasLinearization());
    }
}

TEST_F(CalibrationTest, CalibrationModeOverAllControllersLeavesTheLastCurrent) {
    FakeTouchDriver serialDriver;
    serialDriver.controllers = {{1, 0, ""}};
    auto tunnel = hid_.addDevice("\\\\?\\hid#vid_2b6f&pid_8100#1", link::kSerialTunnelProductId);
    attachTunnel(*tunnel, serialDriver);
    // Replaces the controller set in the constructor. With the serial one, the model has three
    // controllers on two drivers.
    usbDriver_.controllers = {{3, 0, ""}, {4, 1, ""}};
    model::QWDriverInterface &deviceModel = buildModel();
    ASSERT_EQ(3, deviceModel.controllerCount());
    const size_t serialBefore = serialDriver.requests.size();
    requestsBefore_ = usbDriver_.requests.size();

    deviceModel.enterCalibrationMode(true);
    // Index 2 is the last controller in the list, the USB one with id 4.
    EXPECT_EQ(2, deviceModel.currentController());
    const auto enteredAfterSelecting = [](const FakeTouchDriver &driver, size_t from,
                                          std::vector<uint32_t> ids) {
        std::vector<uint32_t> selected;
        // Starts one past the mark so that the request before it is also a new one. An enter
        // request counts only when a select comes directly before it, and the id is the first word
        // of that select's buffer.
        for (size_t i = from + 1; i < driver.requests.size(); ++i) {
            if (driver.requests[i] == link::IOCTL_ENTER_CALIBRATION_MODE &&
                driver.requests[i - 1] == link::IOCTL_SELECT_CONTROLLER) {
                selected.push_back(link::loadU32(driver.requestData[i - 1].data()));
            }
        }
        return selected == ids;
    };
    EXPECT_TRUE(enteredAfterSelecting(serialDriver, serialBefore, {1}));
    EXPECT_TRUE(enteredAfterSelecting(usbDriver_, requestsBefore_, {3, 4}));
    EXPECT_EQ(4u, usbDriver_.selectedId);

    requestsBefore_ = usbDriver_.requests.size();
    // False leaves the mode on the current controller alone, so there is one request without a
    // select and the current controller stays the same.
    deviceModel.leaveCalibrationMode(false);
    EXPECT_EQ(std::vector<uint32_t>{link::IOCTL_LEAVE_CALIBRATION_MODE}, newRequests());
    EXPECT_EQ(2, deviceModel.currentController());
}

}  // namespace
}  // namespace korvex::test
