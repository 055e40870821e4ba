#include "script/scriptlink.h"

#include "link/usbids.h"
#include "modelfixture.h"

namespace korvex::test {
namespace {

// Scripts talk to the first HID controller without the driver.
class ScriptLinkTest : public ModelFixture {
protected:
    // Members are initialised in the order of declaration, so the controller is already on hid_
    // when build() runs.
    ScriptLinkTest()
        : controller_(hid_.addDevice(kControllerPath, link::kControllerProductId)),
          scriptLink_(build()) {}

    std::shared_ptr<FakeHidDeviceState> controller_;
    script::ScriptLink scriptLink_;
};

TEST_F(ScriptLinkTest, SelectingByPositionChoosesTheHidDevice) {
    EXPECT_EQ(1, scriptLink_.controllerCount());
    EXPECT_EQ(0, scriptLink_.selectController(0));
    EXPECT_EQ(kControllerPath, model_->controllerHidPath());
    EXPECT_EQ(0, scriptLink_.currentController());
    controller_->replyFor = [](uint8_t command) { return command + 1; };
    EXPECT_EQ(0x57, scriptLink_.sendByte(0x56));
    scriptLink_.selectController(1);
    EXPECT_EQ("", model_->controllerHidPath());
    // With no device to talk to the preset reply comes back.
    EXPECT_EQ(0xCC, scriptLink_.sendByte(0x56));
}

// A frame's write takes the controller a second (0xFF, not ready, 100 polls of
// 10 ms): only the byte sent with a longer wait gets its answer, and the reply
// time-out of every other byte stays as it was.
TEST_F(ScriptLinkTest, AByteWithALongerWaitGetsALateAnswerAndKeepsTheTimeOut) {
    scriptLink_.selectController(0);
    const auto busyForASecond = [this] {
        controller_->scriptedReplies.assign(100, 0xFF);
        controller_->scriptedReplies.push_back(0x06);
    };
    busyForASecond();
    EXPECT_EQ(0xFF, scriptLink_.sendByte(0x42));
    busyForASecond();
    EXPECT_EQ(0x06, scriptLink_.sendByteWaiting(0x42, 2500));
    EXPECT_EQ(model_->hidReplyBudget(), 50);
    EXPECT_EQ(model_->tunnelReplyTimeout(), 50);
}

TEST_F(ScriptLinkTest, OpeningWakesTheChosenController) {
    scriptLink_.selectController(0);
    EXPECT_EQ(1, scriptLink_.open());
    EXPECT_EQ(std::vector<uint8_t>{0x76}, controller_->commandsSent);
}

TEST_F(ScriptLinkTest, RamReadTakesTheReplyToTheEndByte) {
    scriptLink_.selectController(0);
    // Only the end byte 0x0D gets a distinct answer, so 0x3C can come from no other position.
    controller_->replyFor = [](uint8_t command) { return command == 0x0D ? 0x3C : 0x00; };
    uint8_t value = 0;
    EXPECT_TRUE(scriptLink_.readRam(0x20, value));
    EXPECT_EQ(0x3C, value);
    EXPECT_EQ((std::vector<uint8_t>{0x01, 0xF5, 0x20, 0x0D}), controller_->commandsSent);
}

TEST_F(ScriptLinkTest, RamWriteSendsTheSecondOperandFirst) {
    scriptLink_.selectController(0);
    // Two commands of four bytes: 0x22 goes out under 0xFB before 0x11 under 0xFC.
    EXPECT_TRUE(scriptLink_.writeRam(0x11, 0x22));
    EXPECT_EQ((std::vector<uint8_t>{0x01, 0xFB, 0x22, 0x0D, 0x01, 0xFC, 0x11, 0x0D}),
              controller_->commandsSent);
}

TEST_F(ScriptLinkTest, CommandRepliesStartAtByteOne) {
    scriptLink_.selectController(0);
    controller_->replyFor = [](uint8_t command) { return command ^ 0x80; };
    // Byte 0 is not sent, and the zero in the middle still counts: four bytes go out, and 0x01
    // comes back as 0x81 at index 1.
    uint8_t command[script::kScriptReportSize] = {0x00, 0x01, 0xF9, 0x00, 0x0D};
    uint8_t reply[script::kScriptReportSize] = {};
    uint32_t count = 0;
    scriptLink_.sendCommand(command, reply, count);
    EXPECT_EQ(4u, count);
    EXPECT_EQ(0x00, reply[0]);
    EXPECT_EQ(0x81, reply[1]);
    EXPECT_EQ(0x8D, reply[4]);
}

TEST_F(ScriptLinkTest, FindingTheBootloaderSwitchesTheMode) {
    EXPECT_EQ(0, scriptLink_.findBootloader());
    EXPECT_FALSE(model_->isBootloaderMode());
    hid_.addDevice("\\\\?\\hid#vid_2b6f&pid_b007#1", link::kBootloaderProductId);
    EXPECT_EQ(1, scriptLink_.findBootloader());
    EXPECT_TRUE(model_->isBootloaderMode());
    // A command of a few bytes cannot reach the boot loader: its reply area is
    // smaller than a report.
    uint8_t command[script::kScriptReportSize] = {0x00, 0x56};
    uint8_t reply[script::kScriptReportSize] = {};
    // Starts at 99 so that the 0 must have been written by the call.
    uint32_t count = 99;
    scriptLink_.sendCommand(command, reply, count);
    EXPECT_EQ(0u, count);
}

}  // namespace
}  // namespace korvex::test
