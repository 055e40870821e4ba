#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "link/usbids.h"
#include "modelfixture.h"

namespace korvex::test {
namespace {

class RoutingTest : public ModelFixture {};

TEST_F(RoutingTest, WithoutDriverOrPathNothingIsExchanged) {
    model::QWDriverInterface &deviceModel = build();
    ASSERT_FALSE(deviceModel.isDriverPresent());
    const uint8_t command = 0x56;
    uint8_t reply[4] = {};
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkNothingToTalkTo, deviceModel.exchangeBytes(&command, 1, reply, capacity));
    EXPECT_EQ(0u, capacity);
    deviceModel.selectController(0, false, false);
    // The failed call set the capacity to 0, so it must be restored before the next exchange.
    capacity = sizeof reply;
    EXPECT_EQ(link::kLinkDone, deviceModel.exchangeBytes(&command, 1, reply, capacity));
    EXPECT_EQ(0u, capacity);
}

TEST_F(RoutingTest, DriverRequestNeedsACurrentController) {
    model::QWDriverInterface &deviceModel = build();
    // Building the model may itself send driver requests, so the test compares against a count
    // taken afterwards.
    const size_t requestsBefore = usbDriver_.requests.size();
    uint8_t buffer[4] = {};
    uint32_t size = sizeof buffer;
    EXPECT_EQ(link::kLinkNothingToTalkTo,
              deviceModel.driverRequest(link::IOCTL_GET_ACTIVITY, buffer, size));
    EXPECT_EQ(requestsBefore, usbDriver_.requests.size());
}

TEST_F(RoutingTest, ShortCommandReachesTheBootloaderAsAPaddedReport) {
    auto bootloader = hid_.addDevice("\\\\?\\hid#vid_2b6f&pid_b007#1", link::kBootloaderProductId);
    model::QWDriverInterface &deviceModel = build();
    // Bootloader mode is enough to route the exchange; no controller is selected here.
    deviceModel.setBootloaderMode(true);
    const uint8_t command[2] = {0x00, 0x76};
    uint8_t reply[115] = {};
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkDone, deviceModel.exchangeBytes(command, sizeof command, reply, capacity));
    ASSERT_EQ(1u, bootloader->outputReports.size());
    // The command's leading 0x00 fills byte 0 of the 65-byte report, 0x76 follows, and the rest is
    // zero padding.
    std::vector<uint8_t> expected(65, 0);
    expected[1] = 0x76;
    EXPECT_EQ(expected, bootloader->outputReports[0]);
}

TEST_F(RoutingTest, ReplyTimeoutFollowsTheCurrentControllersKind) {
    usbDriver_.controllers = {{3, 0, ""}};
    model::QWDriverInterface &deviceModel = build();
    ASSERT_EQ(1, deviceModel.controllerCount());
    deviceModel.setReplyTimeout(80);
    EXPECT_EQ(50, deviceModel.hidReplyBudget());
    deviceModel.selectController(0, false, false);
    deviceModel.setReplyTimeout(80);
    EXPECT_EQ(80, deviceModel.hidReplyBudget());
    EXPECT_EQ(50, deviceModel.tunnelReplyTimeout());
}

}  // namespace
}  // namespace korvex::test
