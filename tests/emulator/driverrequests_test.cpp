// Driver requests answer alike whether they reach the USB driver's device or the
// serial driver's tunnel, so every test runs over both kinds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/requestcodes.h"
#include "driverclient.h"
#include "support/emulatorprocess.h"

namespace korvex::emu {
namespace {

namespace ioctl = driver::ioctl;

using test::driverRequest;
using test::u32Buffer;
using test::u32Of;

// Two controllers of one kind whose positions (0 and 1), ids (3 and 5) and unit numbers (7 and 10)
// all differ, so an answer that mixes them up fails a test. usbDriver is pasted in as bare JSON
// and must be the word true or false. The literal is raw, so only JSON unescapes the display text,
// to the same string that the display test spells with C++ escapes.
std::string scenarioFor(ControllerKind kind, const char *usbDriver = "true") {
    const std::string name = kindName(kind);
    return R"({"drivers":{"usb":)" + std::string(usbDriver) + R"(},"controllers":[
        {"kind":")" +
           name + R"(","id":3,"unit":7,"display_text":"\\\\.\\DISPLAY2",
         "firmware":{"identification":"0x87"},"faults":{"not_ready_bytes":{"0x76":3,"0x99":40}}},
        {"kind":")" +
           name + R"(","id":5,"unit":10}]})";
}

class DriverRequests : public testing::TestWithParam<ControllerKind> {
protected:
    // The scenario depends on the test's parameter, so the emulator starts here. A fatal failure
    // in SetUp makes GoogleTest skip the test body, so the tests can take a running emulator for
    // granted.
    void SetUp() override {
        emulator_ = std::make_unique<test::EmulatorProcess>(scenarioFor(GetParam()));
        ASSERT_TRUE(emulator_->isRunning()) << emulator_->error();
    }

    std::optional<std::vector<uint8_t>> request(uint32_t code, std::vector<uint8_t> buffer) {
        return driverRequest(GetParam(), code, std::move(buffer));
    }

    // True only when the driver accepts the id and echoes it in the first four bytes. The
    // selection lasts across requests, and the requests for unit number, display text and byte
    // exchange act on it.
    bool select(uint32_t id) {
        const auto answer = request(ioctl::kSelectController, u32Buffer(id));
        return answer && u32Of(*answer) == id;
    }

    // The time-out goes high byte first, unlike the little-endian 32-bit values: 50 ms and 0x56
    // become 00 32 56. The reply replaces the command in the third byte. A failed request is
    // recorded as a test failure and gives 0, so the test goes on.
    uint8_t exchange(uint8_t byte, uint16_t timeoutMs) {
        const auto answer = request(ioctl::kExchangeByte, {static_cast<uint8_t>(timeoutMs >> 8),
                                                           static_cast<uint8_t>(timeoutMs), byte});
        EXPECT_TRUE(answer);
        return answer ? (*answer)[2] : 0;
    }

    std::unique_ptr<test::EmulatorProcess> emulator_;
};

TEST_P(DriverRequests, CountAndListNameTheControllers) {
    const auto count = request(ioctl::kGetControllerCount, std::vector<uint8_t>(4));
    ASSERT_TRUE(count);
    EXPECT_EQ(u32Of(*count), 2u);
    // The 0xEE filling makes bytes that the driver leaves alone visible. The answer is the number
    // of controllers followed by one id byte for each, here 2, 3, 5.
    const auto list = request(ioctl::kGetControllerList, std::vector<uint8_t>(255, 0xEE));
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)[0], 2);
    EXPECT_EQ((*list)[1], 3);
    EXPECT_EQ((*list)[2], 5);
    // No stale bytes behind the list.
    EXPECT_EQ((*list)[3], 0);
}

TEST_P(DriverRequests, SelectAcceptsOnlyExistingIds) {
    EXPECT_TRUE(select(5));
    const auto unit = request(ioctl::kGetUnitNumber, std::vector<uint8_t>(4));
    ASSERT_TRUE(unit);
    EXPECT_EQ(u32Of(*unit), 10u);
    // 9 belongs to no controller, and 0 is refused too rather than standing for a default.
    EXPECT_FALSE(request(ioctl::kSelectController, u32Buffer(9)));
    EXPECT_FALSE(request(ioctl::kSelectController, u32Buffer(0)));
    // A refused selection keeps the old one.
    EXPECT_EQ(u32Of(*request(ioctl::kGetUnitNumber, std::vector<uint8_t>(4))), 10u);
}

TEST_P(DriverRequests, DisplayTextOfTheSelectedController) {
    ASSERT_TRUE(select(3));
    const auto display = request(ioctl::kGetControllerDisplay, std::vector<uint8_t>(100, 0xEE));
    ASSERT_TRUE(display);
    EXPECT_STREQ(reinterpret_cast<const char *>(display->data()), "\\\\.\\DISPLAY2");
    // The last byte was 0xEE before the request, so a zero there shows that the driver also
    // overwrote what follows the text.
    EXPECT_EQ(display->back(), 0);
}

TEST_P(DriverRequests, ExchangeByteWaitsForTheFirmwareWithinTheTimeOut) {
    ASSERT_TRUE(select(3));
    EXPECT_EQ(exchange(0x56, 50), 0x87);
    // Three polls of 0xFF fit into 50 ms; forty do not.
    EXPECT_EQ(exchange(0x76, 50), 21);
    // A time-out isn't a failed request: the driver answers with 0xFF, the value the firmware
    // gives while it is not ready.
    EXPECT_EQ(exchange(0x99, 50), 0xFF);
    // The same byte succeeded above with 50 ms, so its three not-ready polls start afresh with
    // each exchange, and a time-out of 0 leaves no time for them.
    EXPECT_EQ(exchange(0x76, 0), 0xFF);
}

TEST_P(DriverRequests, FramedCommandsThroughTheDriver) {
    ASSERT_TRUE(select(3));
    // 01 FB 42 0D loads the value 0x42, and 01 FC 30 0D stores it at RAM address 0x30. The last
    // 0x0D is sent separately because the reply to a frame's closing byte carries the result.
    for (const uint8_t byte :
         std::initializer_list<uint8_t>{0x01, 0xFB, 0x42, 0x0D, 0x01, 0xFC, 0x30}) {
        exchange(byte, 50);
    }
    EXPECT_EQ(exchange(0x0D, 50), 0x42);
    const QString ram =
        emulator_->controllerState(0).value("firmware").toObject().value("ram").toString();
    // The state gives RAM as hex text with two characters a byte, so address 0x30 starts at
    // character 96.
    EXPECT_EQ(ram.mid(0x30 * 2, 2), "42");
}

TEST_P(DriverRequests, DriverReadyKnob) {
    const auto ready = request(ioctl::kGetDriverReady, std::vector<uint8_t>(8));
    ASSERT_TRUE(ready);
    EXPECT_EQ(u32Of(*ready), 1u);
}

TEST_P(DriverRequests, UnknownRequestsAndShortBuffersFail) {
    // A code that the driver doesn't know fails even with a roomy buffer. The requests below use
    // known codes with buffers that are too small: the count and the id take four bytes, the
    // exchange three, and a list of two controllers three.
    EXPECT_FALSE(request(0x222FFC, std::vector<uint8_t>(8)));
    EXPECT_FALSE(request(ioctl::kGetControllerCount, std::vector<uint8_t>(2)));
    EXPECT_FALSE(request(ioctl::kSelectController, std::vector<uint8_t>(3)));
    EXPECT_FALSE(request(ioctl::kExchangeByte, std::vector<uint8_t>(2)));
    EXPECT_FALSE(request(ioctl::kGetControllerList, std::vector<uint8_t>(2)));
}

TEST_P(DriverRequests, LogShowsEachRequest) {
    // Emptying the log first makes entry 0 the selection below, whatever was requested before.
    ASSERT_TRUE(emulator_->clearLog());
    ASSERT_TRUE(select(5));
    EXPECT_FALSE(request(ioctl::kSelectController, u32Buffer(9)));
    const auto log = emulator_->log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["channel"].toString(), GetParam() == ControllerKind::Usb ? "usb" : "tunnel");
    // The log names a controller by its position in the scenario, not by its id: id 5 is at
    // position 1.
    EXPECT_EQ(log[0]["controller"].toInt(), 1);
    EXPECT_EQ(log[0]["request"].toString(), "IOCTL_SELECT_CONTROLLER");
    EXPECT_EQ(log[0]["code"].toInt(), 0x222010);
    // Buffers are logged as hex in memory order, so the little-endian id 5 reads 05000000.
    EXPECT_EQ(log[0]["in"].toString(), "05000000");
    EXPECT_EQ(log[0]["out"].toString(), "05000000");
    EXPECT_EQ(log[0]["status"].toInt(), 0);
    // No controller has id 9, so the refused request is logged with position -1 and a status other
    // than 0.
    EXPECT_EQ(log[1]["controller"].toInt(), -1);
    EXPECT_NE(log[1]["status"].toInt(), 0);
    EXPECT_GT(log[1]["seq"].toInt(), log[0]["seq"].toInt());
}

// The kind's name becomes part of the test name, so it may hold only letters, digits and
// underscores and must differ for each kind.
INSTANTIATE_TEST_SUITE_P(BothDrivers, DriverRequests,
                         testing::Values(ControllerKind::Serial, ControllerKind::Usb),
                         [](const testing::TestParamInfo<ControllerKind> &testInfo) {
                             return std::string(kindName(testInfo.param));
                         });

TEST(DriverPresence, AbsentUsbDriverHasNoDevice) {
    // The controller is present and only its driver is missing, which separates a failed driver
    // request from an absent device.
    test::EmulatorProcess emulator(R"({"drivers":{"usb":false},"controllers":[{"kind":"usb"}]})");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    EXPECT_FALSE(
        driverRequest(ControllerKind::Usb, ioctl::kGetControllerCount, std::vector<uint8_t>(4)));
    // The controller's own HID interface is still there.
    EXPECT_EQ(platform::createSystemHid()->enumerate(0x2B6F, 0x0001).size(), 1u);
}

TEST(DriverPresence, NotReadyDriver) {
    test::EmulatorProcess emulator(R"({"drivers":{"serial":{"ready":false}},"controllers":[]})");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    const auto ready =
        driverRequest(ControllerKind::Serial, ioctl::kGetDriverReady, std::vector<uint8_t>(8));
    ASSERT_TRUE(ready);
    EXPECT_EQ(u32Of(*ready), 0u);
    // A driver that isn't ready still answers other requests. The count is 0 because the scenario
    // has no controllers.
    const auto count =
        driverRequest(ControllerKind::Serial, ioctl::kGetControllerCount, std::vector<uint8_t>(4));
    ASSERT_TRUE(count);
    EXPECT_EQ(u32Of(*count), 0u);
}

}  // namespace
}  // namespace korvex::emu
