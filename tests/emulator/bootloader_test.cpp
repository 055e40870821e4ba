// The controller's two boot loaders and EnterFlash as the firmware takes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "firmware/bootloadervalues.h"
#include "firmware/firmware.h"
#include "firmwarereplies.h"

namespace korvex::emu {
namespace {

namespace values = bootloader_values;

// Feeds a simulated controller single bytes or whole 65-byte reports and checks its answers, its
// flash counters and which application version runs afterwards. The small builders put together
// the handshake, a framed block of 64 data bytes and the exit sequence, and the tests send these
// in that order. The byte-wise loader opens only after the handshake, while the report loader is
// entered directly by a call. A new application starts only if the end of its flash area carries
// an identity, which is why the tests write 'K', 'V' and a version there.
FirmwareImage version21() {
    FirmwareImage image;
    image.version = 21;
    return image;
}

std::vector<uint8_t> handshake() {
    return {values::kHandshakeCommands.begin(), values::kHandshakeCommands.end()};
}

// Four bytes: the pair start, then the three exit commands. The boot loader answers the first with
// its ready byte and only the last with an acknowledgement.
std::vector<uint8_t> exitSequence() {
    // Sized first: GCC 12 at -O2 misreads an insert after a one-byte list as
    // out of bounds.
    std::vector<uint8_t> bytes(1 + values::kExitCommands.size());
    bytes[0] = values::kPairStart;
    std::copy(values::kExitCommands.begin(), values::kExitCommands.end(), bytes.begin() + 1);
    return bytes;
}

// Pair start and a frame of 64 data bytes at the address, its check byte right
// unless told otherwise.
std::vector<uint8_t> pairWithFrame(uint16_t address, const std::vector<uint8_t> &data,
                                   int checkOffset = 0) {
    // The frame is 67 bytes: one check byte, two address bytes and 64 data bytes. The address goes
    // high byte first, unlike the report boot loader's blocks, which carry it low byte first.
    std::vector<uint8_t> frame(values::kFrameSize, 0);
    frame[1] = static_cast<uint8_t>(address >> 8);
    frame[2] = static_cast<uint8_t>(address);
    std::copy(data.begin(), data.end(), frame.begin() + 3);
    // The check byte is the low eight bits of the seed plus the address and data bytes. It leaves
    // itself and the pair start out of the sum, so the loop begins at 1 and the pair start is put
    // in front only afterwards. An offset of 1 is enough to make it wrong.
    unsigned check = values::kFrameCheckSeed + static_cast<unsigned>(checkOffset);
    for (size_t index = 1; index < frame.size(); ++index) {
        check += frame[index];
    }
    frame[0] = static_cast<uint8_t>(check);
    frame.insert(frame.begin(), values::kPairStart);
    return frame;
}

// The last 64 bytes of the application area, carrying the identity of a version.
std::vector<uint8_t> identityFrameData(uint8_t version) {
    // The identity takes the last three of the 64 bytes, so it only counts as one when this data
    // is written at kLastFrame. The 0x11 filler stands for application code.
    std::vector<uint8_t> data(64, 0x11);
    data[61] = 'K';
    data[62] = 'V';
    data[63] = version;
    return data;
}

constexpr uint16_t kLastFrame = FlashMemory::kSize - 64;

// Each byte has its own reply, so the expected list is as long as the report. A command that is
// not known gets 0xFE at its own byte and again at the last byte of the report: for 0x55 0x04 0xF0
// 0 1 9 the refusals fall on 0xF0 and 9, and the bytes between get 0. In UsbEnters the leading
// 0x00 lies outside the report and is refused without spoiling what follows.
TEST(EnterFlash, ReportArrivingByteByByte) {
    const struct {
        const char *name;
        bool usb;
        std::vector<uint8_t> report;
        std::vector<uint8_t> expected;
        bool requested;
    } cases[] = {
        {"UsbEnters", true, {0x00, 0x55, 0x02, 0xEF, 0x01}, {0xFE, 0, 0, 0, 0}, true},
        {"SerialHasNoReportBootloader", false, {0x55, 0x02, 0xEF, 0x01}, {0, 0, 0xFE, 0xFE}, false},
        {"StartApplicationWhileRunning", true, {0x55, 0x02, 0xEF, 0x00}, {0, 0, 0, 0}, false},
        {"UnknownMode", true, {0x55, 0x02, 0xEF, 0x07}, {0, 0, 0, 0xFE}, false},
        {"BlocksAreTheBootLoaders",
         true,
         {0x55, 0x04, 0xF0, 0, 1, 9},
         {0, 0, 0xFE, 0, 0, 0xFE},
         false},
        {"EmptyReport", true, {0x55, 0x00, 0x56}, {0, 0xFE, 0x01}, false},
    };
    for (const auto &testCase : cases) {
        Firmware firmware(version21(), testCase.usb);
        EXPECT_EQ(replies(firmware, testCase.report), testCase.expected) << testCase.name;
        EXPECT_EQ(firmware.takeReportBootloaderRequest(), testCase.requested) << testCase.name;
        // Taking the request clears it, so a second call finds nothing even after a successful
        // entry.
        EXPECT_FALSE(firmware.takeReportBootloaderRequest());
    }
}

TEST(ByteBootloader, TakesAFrameAndStartsTheNewApplication) {
    Firmware firmware(version21(), false);
    EXPECT_EQ(replies(firmware, handshake()), (std::vector<uint8_t>{0x4B, 0x56, 0x58, 0x52}));
    const std::vector<uint8_t> frameReplies =
        replies(firmware, pairWithFrame(kLastFrame, identityFrameData(23)));
    // The pair start and the 67 frame bytes give 68 replies: ready, 66 zeros while the frame is
    // still coming in, and the verdict at the last byte.
    EXPECT_EQ(frameReplies.front(), values::kReady);
    EXPECT_EQ(frameReplies.back(), values::kAcknowledge);
    EXPECT_EQ(std::count(frameReplies.begin() + 1, frameReplies.end() - 1, 0), 66);
    // The boot loader answers the version query with the version it was entered from.
    EXPECT_EQ(firmware.receive(0x76), 21);
    EXPECT_EQ(replies(firmware, exitSequence()),
              (std::vector<uint8_t>{values::kReady, 0, 0, values::kAcknowledge}));
    // The new version shows only now, after the exit sequence started the application that the
    // frame brought.
    EXPECT_EQ(firmware.receive(0x76), 23);
    EXPECT_EQ(firmware.receive(0x01), 0x00);  // the application's frames again
    const QJsonObject json = firmware.toJson();
    EXPECT_EQ(json["byte_bootloader"].toObject()["frames_taken"].toInt(), 1);
    EXPECT_EQ(json["flash"].toObject()["erases"].toInt(), 1);
    EXPECT_EQ(json["flash"].toObject()["application_version"].toInt(), 23);
}

// Both frames fail for one reason each. The first has a right address but a check byte that is off
// by one; the second has a right check byte but starts 32 bytes late, so its second half would lie
// past the end of the area.
TEST(ByteBootloader, RefusedFramesWriteNothing) {
    const struct {
        const char *name;
        std::vector<uint8_t> pair;
    } cases[] = {
        {"WrongCheckByte", pairWithFrame(kLastFrame, identityFrameData(23), 1)},
        {"PastTheApplicationArea", pairWithFrame(kLastFrame + 32, identityFrameData(23))},
    };
    for (const auto &testCase : cases) {
        Firmware firmware(version21(), false);
        replies(firmware, handshake());
        EXPECT_EQ(replies(firmware, testCase.pair).back(), values::kNotAcknowledged)
            << testCase.name;
        replies(firmware, exitSequence());
        // Nothing was written, so nothing was erased: the old application runs.
        EXPECT_EQ(firmware.receive(0x76), 21) << testCase.name;
        EXPECT_EQ(firmware.toJson()["flash"].toObject()["erases"].toInt(), 0);
        EXPECT_EQ(firmware.toJson()["byte_bootloader"].toObject()["frames_refused"].toInt(), 1);
    }
}

// The frame at address 0 is accepted, and writing it erases the old identity at the far end of the
// area as well. The exit sequence is still acknowledged, but with no identity to start from the
// boot loader keeps running.
TEST(ByteBootloader, AnImageWithoutIdentityKeepsTheBootloader) {
    Firmware firmware(version21(), false);
    replies(firmware, handshake());
    EXPECT_EQ(replies(firmware, pairWithFrame(0, std::vector<uint8_t>(64, 0x22))).back(),
              values::kAcknowledge);
    EXPECT_EQ(replies(firmware, exitSequence()).back(), values::kAcknowledge);
    EXPECT_TRUE(firmware.toJson()["byte_bootloader"].toObject()["running"].toBool());
    // The application would answer 0x01 with 0x00 as the start of a frame. A refusal here, and
    // ready for the pair start, show that the boot loader is the one listening.
    EXPECT_EQ(firmware.receive(0x01), 0xFE);
    EXPECT_EQ(firmware.receive(values::kPairStart), values::kReady);
}

TEST(ByteBootloader, OnlyTheWholeHandshakeInOrderOpensIt) {
    const auto &commands = values::kHandshakeCommands;
    Firmware firmware(version21(), false);
    // The second command is refused because nothing came before it, and the third because it
    // follows the first directly. That break also throws away the progress made, so the pair start
    // finds no open boot loader.
    EXPECT_EQ(replies(firmware, {commands[1], commands[0], commands[2], values::kPairStart}),
              (std::vector<uint8_t>{0xFE, 0x4B, 0xFE, 0xFE}));
    // Inside a frame of the application the commands are parameters.
    EXPECT_EQ(replies(firmware, {0x01, 0xF5, commands[0]}), (std::vector<uint8_t>{0, 0, 0}));
    // Ends the application's frame. Without it the handshake below would still be taken as
    // parameters.
    EXPECT_EQ(replies(firmware, {0x0D}), (std::vector<uint8_t>{0x00}));
    // The first command may come again before the rest.
    EXPECT_EQ(replies(firmware, {commands[0], commands[0], commands[1], commands[2], commands[3]}),
              (std::vector<uint8_t>{0x4B, 0x4B, 0x56, 0x58, 0x52}));
    EXPECT_TRUE(firmware.toJson()["byte_bootloader"].toObject()["running"].toBool());
}

// A report is 65 bytes with the leading report number, and the unused tail is zero. The length
// byte therefore decides what counts as data, not the size of the buffer.
std::vector<uint8_t> report(std::vector<uint8_t> start) {
    start.resize(65, 0);
    return start;
}

// The length counts the command, the two address bytes and the data. With three bytes in front of
// the command, 62 just fills the 65-byte report and 63 runs over it, while 2 leaves room for only
// half an address. BlockPastTheArea puts two bytes at 0x7FFF, and the second no longer fits.
TEST(ReportBootloader, AnswersEveryReportWithItsStatus) {
    const struct {
        const char *name;
        std::vector<uint8_t> report;
        uint8_t status;
        bool startApplication;
    } cases[] = {
        {"Block", report({0, 0x55, 5, 0xF0, 0x00, 0x01, 0xAA, 0x55}), values::kTaken, false},
        {"LargestBlock", report({0, 0x55, 62, 0xF1, 0x00, 0x02}), values::kTaken, false},
        {"BlockTooLong", report({0, 0x55, 63, 0xF1, 0x00, 0x02}), values::kBadLength, false},
        {"BlockWithoutAddress", report({0, 0x55, 2, 0xF0, 0x00}), values::kBadLength, false},
        {"BlockPastTheArea", report({0, 0x55, 5, 0xF0, 0xFF, 0x7F, 1, 2}), values::kOutsideFlash,
         false},
        {"NoMarker", report({0, 0x54, 5, 0xF0}), values::kNotAReport, false},
        {"UnknownCommand", report({0, 0x55, 2, 0xE9, 1}), values::kUnknownCommand, false},
        {"StayInBootloader", report({0, 0x55, 2, 0xEF, 1}), values::kTaken, false},
        {"UnknownMode", report({0, 0x55, 2, 0xEF, 9}), values::kUnknownMode, false},
        {"StartApplication", report({0, 0x55, 2, 0xEF, 0}), values::kTaken, true},
    };
    for (const auto &testCase : cases) {
        Firmware firmware(version21(), true);
        firmware.enterReportBootloader();
        const auto outcome = firmware.bootloaderReport(testCase.report);
        ASSERT_EQ(outcome.answer.size(), 64u);
        EXPECT_EQ(outcome.answer[0], 0xA5) << testCase.name;
        // The answer echoes the command byte even when the report was refused, so a sender can
        // match the two.
        EXPECT_EQ(outcome.answer[1], testCase.report[3]) << testCase.name;
        EXPECT_EQ(outcome.answer[2], testCase.status) << testCase.name;
        EXPECT_EQ(outcome.answer[3], 1) << testCase.name;
        EXPECT_EQ(outcome.startApplication, testCase.startApplication) << testCase.name;
    }
}

// The first block writes one byte at address 0 and the second writes three at 0x7FFD, the last
// places of the area, which makes four written bytes. Only one erase may happen across both
// blocks, since another before the second would wipe the first.
TEST(ReportBootloader, BlocksReplaceTheApplication) {
    Firmware firmware(version21(), true);
    firmware.enterReportBootloader();
    std::vector<uint8_t> last = report({0, 0x55, 6, 0xF1, 0xFD, 0x7F, 'K', 'V', 30});
    EXPECT_EQ(firmware.bootloaderReport(report({0, 0x55, 4, 0xF0, 0x00, 0x00, 0x42})).answer[2],
              values::kTaken);
    EXPECT_EQ(firmware.bootloaderReport(last).answer[2], values::kTaken);
    EXPECT_TRUE(firmware.startApplication());
    EXPECT_EQ(firmware.receive(0x76), 30);
    const QJsonObject flash = firmware.toJson()["flash"].toObject();
    EXPECT_EQ(flash["written_bytes"].toInt(), 4);
    EXPECT_EQ(flash["erases"].toInt(), 1);
}

}  // namespace
}  // namespace korvex::emu
