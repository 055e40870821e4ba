#include <gtest/gtest.h>

#include "fakes/faketouchdriver.h"
#include "link/controllerlink.h"
#include "link/linkresult.h"
#include "link/usbids.h"
#include "platform/hive/registry.h"
#include "support/temporaryfolder.h"

namespace korvex::test {
namespace {

const char *const kControllerPath = "\\\\?\\hid#vid_2b6f&pid_0001#7&1a2b3c4d&0&0000#{4d1e55b2}";

class HidExchangeTest : public ::testing::Test {
protected:
    HidExchangeTest()
        : hive_(folder_.file("registry.reg")), link_(hive_, driverDevice_, hid_, sleeper_) {
        controller_ = hid_.addDevice(kControllerPath, link::kControllerProductId);
        link_.setControllerHidPath(kControllerPath);
    }

    // Declaration order matters: hive_ opens a file inside folder_, driverDevice_ refers to
    // driver_, and link_ is built from four of the members above it.
    TemporaryFolder folder_;
    platform::RegistryHive hive_;
    FakeTouchDriver driver_;
    FakeDriverDevice driverDevice_{driver_};
    FakeHid hid_;
    CountingSleeper sleeper_;
    link::ControllerLink link_;
    std::shared_ptr<FakeHidDeviceState> controller_;
};

TEST_F(HidExchangeTest, PollsNotReadyAnswersWithinTheBudget) {
    // 0xFF means not ready: each one costs a 10 ms pause and another read, until 0x41 ends the
    // polling.
    controller_->scriptedReplies = {0xFF, 0xFF, 0xFF, 0x41};
    const uint8_t command = 0x56;
    uint8_t reply[4] = {};
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkDone, link_.hidExchange(&command, 1, reply, capacity));
    EXPECT_EQ(0x41, reply[0]);
    EXPECT_EQ(1u, capacity);
    EXPECT_EQ(3u, sleeper_.count(10));  // 30 ms of polling
    EXPECT_EQ(2u, sleeper_.count(1));   // around the one transfer
}

TEST_F(HidExchangeTest, ByteAfterTheSpentBudgetTakesNotReadyAfterOnePause) {
    // The first byte spends 30 ms, the second the rest up to 50 ms; the third has
    // nothing left and is taken as 0xFF after a single poll pause.
    controller_->scriptedReplies = {0xFF, 0xFF, 0xFF, 0x41, 0xFF, 0xFF, 0xFF, 0x43};
    const uint8_t commands[3] = {0x01, 0x02, 0x03};
    uint8_t reply[3] = {};
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkDone, link_.hidExchange(commands, 3, reply, capacity));
    EXPECT_EQ(0x41, reply[0]);
    EXPECT_EQ(0xFF, reply[1]);
    EXPECT_EQ(0xFF, reply[2]);
    // The poll pauses are 3 + 2 + 1 over the three bytes; the 1 ms pauses are two per byte, 3 * 2
    // = 6.
    EXPECT_EQ(6u, sleeper_.count(10));
    EXPECT_EQ(6u, sleeper_.count(1));
    EXPECT_EQ(1u, controller_->scriptedReplies.size());  // 0x43 was never read
}

TEST_F(HidExchangeTest, FailedReadEndsWithNoReplyMarkerAndCount) {
    // The -1 makes the second read fail. The count then covers the one good reply, the failed
    // position holds 0xCC, and the third command is never sent.
    controller_->scriptedReplies = {0x10, -1};
    const uint8_t commands[3] = {0x01, 0x02, 0x03};
    uint8_t reply[3] = {0, 0, 0};
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkExchangeFailed, link_.hidExchange(commands, 3, reply, capacity));
    EXPECT_EQ(1u, capacity);
    EXPECT_EQ(0x10, reply[0]);
    EXPECT_EQ(0xCC, reply[1]);
    EXPECT_EQ((std::vector<uint8_t>{0x01, 0x02}), controller_->commandsSent);
}

TEST_F(HidExchangeTest, FailedSendEndsTheExchange) {
    controller_->failSend = true;
    const uint8_t command = 0x56;
    uint8_t reply[1] = {};
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkExchangeFailed, link_.hidExchange(&command, 1, reply, capacity));
    EXPECT_EQ(0u, capacity);
}

TEST_F(HidExchangeTest, RepliesBeyondTheCallersCapacityAreNotStored) {
    controller_->replyFor = [](uint8_t command) { return command + 1; };
    const uint8_t commands[3] = {0x01, 0x02, 0x03};
    uint8_t reply[2] = {};
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkDone, link_.hidExchange(commands, 3, reply, capacity));
    // The count tells how many replies came, not how many were stored, so it can exceed the
    // buffer: the third reply, 0x04, is counted and dropped.
    EXPECT_EQ(3u, capacity);
    EXPECT_EQ(0x02, reply[0]);
    EXPECT_EQ(0x03, reply[1]);
}

// An empty path is not an error: the exchange reports done with zero replies and opens no device.
TEST_F(HidExchangeTest, NoPathExchangesNothing) {
    link_.setControllerHidPath("");
    const uint8_t command = 0x56;
    uint8_t reply[1] = {};
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkDone, link_.hidExchange(&command, 1, reply, capacity));
    EXPECT_EQ(0u, capacity);
    EXPECT_EQ(0, controller_->opens);
}

TEST_F(HidExchangeTest, PathLongerThanTheLimitIsNotKept) {
    link_.setControllerHidPath(std::string(200, 'x'));
    // The fixture had already set a valid path, so the empty result shows that a path that is too
    // long clears the earlier one.
    EXPECT_EQ("", link_.controllerHidPath());
    link_.setControllerHidPath(std::string(199, 'x'));
    EXPECT_EQ(199u, link_.controllerHidPath().size());
}

struct VantroCase {
    uint16_t version;
    int32_t result;
    float firmwareVersion;
};

// HidExchangeTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class VantroTest : public HidExchangeTest, public ::testing::WithParamInterface<VantroCase> {};

TEST_P(VantroTest, VantroWithoutTheProtocolBitIsReported) {
    const VantroCase &vantro = GetParam();
    controller_->info.productString = L"KORVEX Vantro Touch";
    controller_->info.versionNumber = vantro.version;
    controller_->replyFor = [](uint8_t) { return 0x47; };
    const uint8_t command = 0x56;
    uint8_t reply[1] = {};
    size_t capacity = sizeof reply;
    EXPECT_EQ(vantro.result, link_.hidExchange(&command, 1, reply, capacity));
    EXPECT_FLOAT_EQ(vantro.firmwareVersion, link_.vantroFirmwareVersion());
}

// 21 is reported as firmware 21 / 10 = 2.1. 0x8015 is the same 21 (0x15) with the top bit set,
// which lets the exchange go ahead and leaves the firmware version at 0.
INSTANTIATE_TEST_SUITE_P(Versions, VantroTest,
                         ::testing::Values(VantroCase{21, link::kLinkVantroController, 2.1f},
                                           VantroCase{0x8015, link::kLinkDone, 0.0f}));

TEST_F(HidExchangeTest, BootloaderReplyBufferOfSixtyFourIsRefused) {
    auto bootloader = hid_.addDevice("\\\\?\\hid#vid_2b6f&pid_b007#1", link::kBootloaderProductId);
    uint8_t report[65] = {};
    uint8_t reply[64];
    // The fill pattern would reveal any write to the buffer: a refused call must leave both the
    // reply and the device alone.
    std::fill(std::begin(reply), std::end(reply), 0x5A);
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkNothingToTalkTo, link_.bootloaderExchange(report, reply, capacity));
    EXPECT_TRUE(
        std::all_of(std::begin(reply), std::end(reply), [](uint8_t b) { return b == 0x5A; }));
    EXPECT_TRUE(bootloader->outputReports.empty());
}

TEST_F(HidExchangeTest, BootloaderAnswerLandsFromByteOne) {
    auto bootloader = hid_.addDevice("\\\\?\\hid#vid_2b6f&pid_b007#1", link::kBootloaderProductId);
    std::vector<uint8_t> answer(64);
    for (size_t index = 0; index < answer.size(); ++index) {
        answer[index] = static_cast<uint8_t>(index + 1);
    }
    bootloader->inputReports.push_back(answer);
    uint8_t report[65] = {0, 0x42};
    uint8_t reply[65];
    std::fill(std::begin(reply), std::end(reply), 0x5A);
    size_t capacity = sizeof reply;
    EXPECT_EQ(link::kLinkDone, link_.bootloaderExchange(report, reply, capacity));
    ASSERT_EQ(1u, bootloader->outputReports.size());
    EXPECT_EQ(65u, bootloader->outputReports[0].size());
    EXPECT_EQ(0, reply[0]);
    // The answer holds 1 to 64, yet ten bytes arrive, shifted by one behind a zero byte. Byte 11
    // is 0 rather than the answer's 11 or the 0x5A fill, so it was cleared.
    for (size_t index = 1; index <= 10; ++index) {
        EXPECT_EQ(index, reply[index]);
    }
    EXPECT_EQ(0, reply[11]);
}

}  // namespace
}  // namespace korvex::test
