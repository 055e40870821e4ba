#include <gtest/gtest.h>

#include "fakes/faketouchdriver.h"
#include "link/controllerlink.h"
#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "link/usbids.h"
#include "platform/hive/registry.h"
#include "support/temporaryfolder.h"

namespace korvex::test {
namespace {

class DriverChannelTest : public ::testing::Test {
protected:
    DriverChannelTest()
        : hive_(folder_.file("registry.reg")), link_(hive_, driverDevice_, hid_, sleeper_) {
        // The link finds the tunnel by its product id, so the device has to carry this one.
        // Without attachTunnel it would answer like an ordinary controller and serialDriver_ would
        // see nothing.
        tunnel_ = hid_.addDevice("\\\\?\\hid#vid_2b6f&pid_8100#1", link::kSerialTunnelProductId);
        attachTunnel(*tunnel_, serialDriver_);
    }

    TemporaryFolder folder_;
    platform::RegistryHive hive_;
    FakeTouchDriver usbDriver_;
    FakeTouchDriver serialDriver_;
    FakeDriverDevice driverDevice_{usbDriver_};
    FakeHid hid_;
    CountingSleeper sleeper_;
    // Declared after the hive, driver device, HID layer and sleeper it is built from, so that they
    // exist before it and are destroyed after it.
    link::ControllerLink link_;
    std::shared_ptr<FakeHidDeviceState> tunnel_;
};

TEST_F(DriverChannelTest, UsbIndexBeyondTheListFailsAndKeepsTheSelection) {
    usbDriver_.controllers = {{4, 0, ""}, {7, 1, ""}};
    // Indexes count from 1: 2 picks the second entry, id 7, and 3 lies past the end of the list.
    ASSERT_EQ(link::kLinkDone, link_.selectUsbController(2, false));
    EXPECT_EQ(7u, link_.currentUsbControllerId());
    EXPECT_EQ(link::kLinkExchangeFailed, link_.selectUsbController(3, false));
    EXPECT_EQ(7u, link_.currentUsbControllerId());
    EXPECT_EQ(7u, usbDriver_.selectedId);
}

TEST_F(DriverChannelTest, ACountBeyondWhatTheListCanHoldIsTakenAsTheMost) {
    // A driver's count drives the model's enumeration loop; no list holds more than 254.
    usbDriver_.controllers.resize(300);
    serialDriver_.controllers.resize(300);
    EXPECT_EQ(link_.usbControllerCount(), link::kMostControllers);
    EXPECT_EQ(link_.serialControllerCount(), link::kMostControllers);
    // A count within the limit passes unchanged, and the new value shows that the driver is asked
    // again on each call.
    usbDriver_.controllers.resize(3);
    EXPECT_EQ(link_.usbControllerCount(), 3u);
}

TEST_F(DriverChannelTest, MissingUsbDriverCannotBeOpened) {
    driverDevice_.present = false;
    uint8_t buffer[4] = {};
    uint32_t size = sizeof buffer;
    EXPECT_EQ(link::kLinkDriverCannotOpen,
              link_.usbDriverRequest(link::IOCTL_GET_CONTROLLER_COUNT, buffer, size));
    // The count cannot report an error, so a driver that does not open looks like one without
    // controllers.
    EXPECT_EQ(0u, link_.usbControllerCount());
    EXPECT_EQ(link::kLinkExchangeFailed, link_.selectUsbController(1, false));
    EXPECT_EQ(99u, link_.currentUsbControllerId());
}

TEST_F(DriverChannelTest, TunnelCarriesFiveHundredBytesInOneReport) {
    std::vector<uint8_t> data(500, 0x11);
    uint32_t size = static_cast<uint32_t>(data.size());
    EXPECT_EQ(link::kLinkDone, link_.tunnelRequest(link::IOCTL_SET_CALIBRATION, data.data(), size));
    ASSERT_EQ(1u, tunnel_->getFeatureLengths.size());
    // One byte of report ID, four of request code, four of data length and 500 of data make 509.
    EXPECT_EQ(509u, tunnel_->getFeatureLengths[0]);
    EXPECT_EQ(500u, size);
}

TEST_F(DriverChannelTest, TunnelRefusesMoreDataThanItsReportHolds) {
    // 503 bytes of data and the nine bytes before them fill a report of 512, so 504 is one too
    // many. It is refused before the device is opened, hence no opens.
    std::vector<uint8_t> data(504, 0x11);
    uint32_t size = static_cast<uint32_t>(data.size());
    EXPECT_EQ(link::kLinkTransferFailed,
              link_.tunnelRequest(link::IOCTL_SET_CALIBRATION, data.data(), size));
    EXPECT_EQ(0, tunnel_->opens);
    data.resize(503);
    size = 503;
    EXPECT_EQ(link::kLinkDone, link_.tunnelRequest(link::IOCTL_SET_CALIBRATION, data.data(), size));
}

TEST_F(DriverChannelTest, SerialSelectionTakesTheListedId) {
    // The link is given a position and has to send the driver the id found there: position 2 means
    // id 5.
    serialDriver_.controllers = {{2, 0, ""}, {5, 0, ""}};
    EXPECT_EQ(2u, link_.serialControllerCount());
    EXPECT_EQ(link::kLinkDone, link_.selectSerialController(2));
    EXPECT_EQ(5, link_.currentSerialControllerId());
    EXPECT_EQ(5u, serialDriver_.selectedId);
    EXPECT_EQ(link::kLinkExchangeFailed, link_.selectSerialController(3));
    EXPECT_EQ(5, link_.currentSerialControllerId());
}

// `start` is the id after which the search begins, and `expected` is what findSerialController
// returns.
struct FindCase {
    int32_t start;
    int32_t expected;
};

class FindSerialTest : public DriverChannelTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindSerialTest, FindsTheFirstAcceptedIdAfterStart) {
    serialDriver_.controllers = {{3, 0, ""}, {9, 0, ""}};
    EXPECT_EQ(GetParam().expected, link_.findSerialController(GetParam().start));
}

// With ids 3 and 9 present, a start of -1 or 0 finds 3, and 3 finds 9. After 9 nothing is left,
// and the result is 17, not an id. Starts of -2 and 17 are out of range and give -1.
INSTANTIATE_TEST_SUITE_P(Starts, FindSerialTest,
                         ::testing::Values(FindCase{-2, -1}, FindCase{17, -1}, FindCase{-1, 3},
                                           FindCase{0, 3}, FindCase{3, 9}, FindCase{9, 17},
                                           FindCase{16, 17}));

TEST_F(DriverChannelTest, SerialRequestFindsAControllerFirst) {
    // Nothing is selected beforehand. The fake gives a display text only for a selected
    // controller, so the text proves that the link chose id 4 and told the driver before it sent
    // the request.
    serialDriver_.controllers = {{4, 0, "\\\\.\\DISPLAY1"}};
    uint8_t display[100] = {};
    uint32_t size = sizeof display;
    EXPECT_EQ(link::kLinkDone,
              link_.serialDriverRequest(link::IOCTL_GET_CONTROLLER_DISPLAY, display, size));
    EXPECT_EQ(4, link_.currentSerialControllerId());
    EXPECT_STREQ("\\\\.\\DISPLAY1", reinterpret_cast<const char *>(display));
}

TEST_F(DriverChannelTest, TunnelExchangeSendsTheTimeoutAndTakesTheReply) {
    serialDriver_.controllers = {{1, 0, ""}};
    // The reply is the command with its bits inverted: 0x56 gives 0xA9 and 0x76 gives 0x89.
    serialDriver_.controllers[0].replyFor = [](uint8_t command) {
        return static_cast<uint8_t>(command ^ 0xFF);
    };
    link_.setTunnelReplyTimeout(0x1234);
    const uint8_t commands[2] = {0x56, 0x76};
    uint8_t reply[2] = {};
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkDone, link_.tunnelExchange(commands, 2, reply, capacity));
    EXPECT_EQ(2u, capacity);
    EXPECT_EQ(0xA9, reply[0]);
    EXPECT_EQ(0x89, reply[1]);
    ASSERT_FALSE(serialDriver_.requestData.empty());
    // The timeout goes first, high byte before low, then the command. Each command byte has a
    // request of its own, so the last one holds only 0x76. The fake records the data before it
    // writes its reply over that byte.
    EXPECT_EQ((std::vector<uint8_t>{0x12, 0x34, 0x76}), serialDriver_.requestData.back());
}

TEST_F(DriverChannelTest, TunnelExchangeWithAFailedByteReportsTheFailure) {
    // No controller answers, so the byte requests fail: the sent byte must not
    // come back as the controller's reply.
    const uint8_t command = 0x56;
    uint8_t reply[1] = {};
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkExchangeFailed, link_.tunnelExchange(&command, 1, reply, capacity));
    EXPECT_EQ(0u, capacity);
    // The slot held 0 before the call, so 0xCC was put there by the failed exchange.
    EXPECT_EQ(0xCC, reply[0]);
}

}  // namespace
}  // namespace korvex::test
