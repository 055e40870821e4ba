#include "script/flashprocedures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "fakeflashtransport.h"
#include "script/flashfileload.h"
#include "script/flashoutput.h"
#include "support/temporaryfolder.h"

namespace korvex::script {
namespace {

namespace control = bootloader_control;
using test::FakeFlashTransport;

// At namespace scope because a Qt message handler is a plain function and can carry no object of
// its own. It outlives the tests, so the fixture empties it before each one.
std::vector<std::string> criticalMessages;

void collectCritical(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtCriticalMsg) {
        criticalMessages.push_back(message.toStdString());
    }
}

class FlashProcedureTest : public ::testing::Test {
protected:
    FlashProcedureTest() {
        criticalMessages.clear();
        previousHandler_ = qInstallMessageHandler(collectCritical);
    }
    ~FlashProcedureTest() override { qInstallMessageHandler(previousHandler_); }

    // The counter gives each call its own file name, so a test can hold several files at once. The
    // unnamed stream closes at the end of its statement, so the text is written out before the
    // path is returned.
    std::string writeFile(const std::string &text) {
        const std::string path = folder_.file("flash" + std::to_string(++files_) + ".txt");
        std::ofstream(path) << text;
        return path;
    }

    FlashConsole console(int debugLevel) { return FlashConsole{out_, err_, debugLevel}; }

    std::string fifo() {
        const std::string path = folder_.file("flash.fifo");
        ::unlink(path.c_str());
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    // A well-formed flash file one byte larger than any flash file is read.
    std::string oversized() {
        std::string text = "21 2 0 0 1 0 0 1 1 0 0 1";
        text.append(kMaxFlashFileBytes + 1 - text.size(), ' ');
        return writeFile(text);
    }

    test::TemporaryFolder folder_;
    FakeFlashTransport transport_;
    std::ostringstream out_;
    std::ostringstream err_;
    int files_ = 0;
    QtMessageHandler previousHandler_ = nullptr;
};

// Version 1, two blocks, two zeros, then each block as length, high address byte, low address byte
// and data: 170 85 at 0x0100 and 17 34 at 0x0102.
constexpr const char *kExampleFile = "1 2 0 0 2 1 0 170 85 2 1 2 17 34";

std::vector<uint8_t> head(const std::array<uint8_t, kFlashReportSize> &report, size_t count) {
    return std::vector<uint8_t>(report.begin(), report.begin() + static_cast<long>(count));
}

TEST_F(FlashProcedureTest, ReportsOfTheExampleFile) {
    EXPECT_EQ(0, flashFileByReports(writeFile(kExampleFile), transport_, console(1)));
    ASSERT_EQ(transport_.reportsSent.size(), 2u);
    // The 0x05 counts what follows it: 0xF0, the address with its low byte first, and two data
    // bytes.
    EXPECT_EQ(head(transport_.reportsSent[0], 9),
              (std::vector<uint8_t>{0x00, 0x55, 0x05, 0xF0, 0x00, 0x01, 0xAA, 0x55, 0x00}));
    EXPECT_EQ(head(transport_.reportsSent[1], 9),
              (std::vector<uint8_t>{0x00, 0x55, 0x05, 0xF1, 0x02, 0x01, 0x11, 0x22, 0x00}));
    EXPECT_TRUE(transport_.bytesSent.empty());
}

// The second block holds one byte, 4, so its length byte is 3 + 1 = 4. The 8 and 9 behind it come
// from the first block's 7 8 9: the report buffer is not cleared between blocks, and they lie
// beyond the counted length.
TEST_F(FlashProcedureTest, AShorterBlockLeavesTheTailOfTheOneBefore) {
    EXPECT_EQ(
        0, flashFileByReports(writeFile("1 2 0 0 3 0 16 7 8 9 1 0 19 4"), transport_, console(0)));
    ASSERT_EQ(transport_.reportsSent.size(), 2u);
    EXPECT_EQ(head(transport_.reportsSent[1], 10),
              (std::vector<uint8_t>{0x00, 0x55, 0x04, 0xF1, 0x13, 0x00, 0x04, 0x08, 0x09, 0x00}));
}

TEST_F(FlashProcedureTest, ReportProgressByDebugLevel) {
    const std::string path = writeFile(kExampleFile);
    const std::string size = std::to_string(std::string(kExampleFile).size());
    const std::string complete = progressBar(80, 1, 1) + "\r\nComplete.\n";
    struct Case {
        int debugLevel;
        std::string output;
    };
    const Case cases[] = {
        {0, ""},
        {1, progressBar(80, 0, 2) + "\r" + progressBar(80, 1, 2) + "\r" + complete},
        {2, size +
                " bytes read.\nFile opened.\nVersion: 1\n2 blocks:\n"
                "  0: 0x0100  (0xF0) -  2 bytes  " +
                progressBar(49, 0, 2) + "\r  1: 0x0102  (0xF1) -  2 bytes  " +
                progressBar(49, 1, 2) + "\r" + complete},
    };
    for (const Case &testCase : cases) {
        out_.str("");
        EXPECT_EQ(0, flashFileByReports(path, transport_, console(testCase.debugLevel)));
        EXPECT_EQ(out_.str(), testCase.output) << "debugLevel " << testCase.debugLevel;
    }
    EXPECT_EQ(err_.str(), "");
}

TEST(FlashProgressBar, WidthFilledPartAndPercentage) {
    // Seven columns of the width are set aside for the percentage: 49 leaves 42 characters, half
    // of them filled at 1 of 2.
    EXPECT_EQ(progressBar(49, 1, 2), std::string(21, '#') + std::string(21, '-') + "50.0%");
    EXPECT_EQ(progressBar(70, 0, 65), std::string(63, '-') + "0.0%");
    // The filled part is rounded up: 63 x 1 / 65 is just under one character.
    EXPECT_EQ(progressBar(70, 1, 65), "#" + std::string(62, '-') + "1.5%");
    EXPECT_EQ(progressBar(80, 1, 1), std::string(73, '#') + "100.0%");
}

TEST_F(FlashProcedureTest, FilesThatCannotBeSentSendNothing) {
    const std::string tooLongName = folder_.file(std::string(260, 'n'));
    const struct {
        std::string path;
        const char *message;
    } cases[] = {
        {folder_.file("missing.txt"), "Unable to open file"},
        {folder_.path(), "Unable to open file"},
        {tooLongName, "Unable to open file"},
        // Neither blocks: a FIFO without a writer, a device that never ends.
        {fifo(), "Unable to open file"},
        {"/dev/zero", "Unable to open file"},
        {oversized(), "Unable to open file"},
        {writeFile("1 2 0 0 2 1 0 170 85 2 1 2 17"), "is not a flash file"},
        {writeFile("1 1 0 0 60 1 0"), "is not a flash file"},
    };
    for (const auto &testCase : cases) {
        criticalMessages.clear();
        EXPECT_EQ(1, flashFileByReports(testCase.path, transport_, console(0))) << testCase.path;
        ASSERT_EQ(criticalMessages.size(), 1u);
        EXPECT_NE(criticalMessages[0].find("JXTInterfaceLua::FlashFile: "), std::string::npos);
        EXPECT_NE(criticalMessages[0].find(testCase.message), std::string::npos)
            << criticalMessages[0];
    }
    EXPECT_TRUE(transport_.reportsSent.empty());
    EXPECT_EQ(out_.str(), "");
}

// The bytes of one whole byte-procedure run: version query, handshake, frames
// (each after a pair start), then the pair start and the exit commands.
std::vector<uint8_t> runBytes(const std::vector<std::array<uint8_t, 67>> &frames) {
    // Fits only a run whose handshake succeeds in the first round and whose pair starts are all
    // accepted; a repeated command or round would add bytes.
    std::vector<uint8_t> bytes = {0x76};
    bytes.insert(bytes.end(), control::kHandshakeCommands.begin(),
                 control::kHandshakeCommands.end());
    for (const auto &frame : frames) {
        bytes.push_back(control::kPairStart);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    bytes.push_back(control::kPairStart);
    bytes.insert(bytes.end(), control::kExitCommands.begin(), control::kExitCommands.end());
    return bytes;
}

TEST_F(FlashProcedureTest, CheckByteOfTheFirstFrame) {
    EXPECT_EQ(0, flashFileByBytes(writeFile("21 2 0 0 3 1 0 1 2 3 0 0 0"), transport_, console(0)));
    ASSERT_EQ(transport_.frames.size(), 1u);
    std::array<uint8_t, 67> expected{};
    expected[0] = 0x4F;
    expected[1] = 0x01;
    expected[3] = 1;
    expected[4] = 2;
    expected[5] = 3;
    EXPECT_EQ(transport_.frames[0], expected);
    EXPECT_EQ(transport_.bytesSent, runBytes({expected}));
    EXPECT_TRUE(transport_.exited);
    EXPECT_EQ(transport_.pauses, std::vector<int>{10});
    // Only the frame's last byte, answered once the frame is written, may take long.
    EXPECT_EQ(transport_.byteWaits, std::vector<int>{kFrameAnswerWaitMs});
}

TEST_F(FlashProcedureTest, ThreeBlocksMakeOneFrame) {
    // The second block's 12 goes straight behind 10 and 11 although its own address is 0x0909: the
    // pair takes the first block's address, 0x0040. The third block has no partner, so its 13 is
    // not sent.
    EXPECT_EQ(0, flashFileByBytes(writeFile("21 3 0 0  2 0 64 10 11  1 9 9 12  1 0 96 13"),
                                  transport_, console(0)));
    ASSERT_EQ(transport_.frames.size(), 1u);
    const auto &frame = transport_.frames[0];
    EXPECT_EQ(std::vector<uint8_t>(frame.begin() + 1, frame.begin() + 7),
              (std::vector<uint8_t>{0x00, 0x40, 10, 11, 12, 0}));
    EXPECT_EQ(transport_.bytesSent, runBytes(transport_.frames));
}

TEST_F(FlashProcedureTest, BytesTheSecondPairDoesNotReachKeepTheFirstPairs) {
    // The first pair fills the data with 1 2 3 4. The second brings only a 9, which replaces the
    // 1, so 2 3 4 go out again at 0x0040 and count in the check byte too.
    const std::string file = "21 4 0 0  3 0 0 1 2 3  1 0 0 4  1 0 64 9  0 0 0";
    EXPECT_EQ(0, flashFileByBytes(writeFile(file), transport_, console(0)));
    ASSERT_EQ(transport_.frames.size(), 2u);
    const auto &second = transport_.frames[1];
    EXPECT_EQ(std::vector<uint8_t>(second.begin() + 1, second.begin() + 8),
              (std::vector<uint8_t>{0x00, 0x40, 9, 2, 3, 4, 0}));
    EXPECT_EQ(second[0], static_cast<uint8_t>(0x48 + 0x40 + 9 + 2 + 3 + 4));
}

TEST_F(FlashProcedureTest, VersionMismatchStopsBeforeTheHandshake) {
    transport_.version = 22;
    EXPECT_EQ(255, flashFileByBytes(writeFile("21 2 0 0 1 0 0 1 0 0 0"), transport_, console(1)));
    EXPECT_EQ(transport_.bytesSent, std::vector<uint8_t>{0x76});
    EXPECT_NE(out_.str().find("Controller Version: 0x16\nVersions do not match, aborting.\n"),
              std::string::npos);
}

TEST_F(FlashProcedureTest, FirstHandshakeCommandGoesTwiceAfterAWrongAnswer) {
    transport_.missFirstHandshakeCommand = true;
    EXPECT_EQ(0, flashFileByBytes(writeFile("21 0 0 0"), transport_, console(0)));
    const auto &sent = transport_.bytesSent;
    ASSERT_GE(sent.size(), 6u);
    const auto &commands = control::kHandshakeCommands;
    EXPECT_EQ(
        std::vector<uint8_t>(sent.begin() + 1, sent.begin() + 6),
        (std::vector<uint8_t>{commands[0], commands[0], commands[1], commands[2], commands[3]}));
    EXPECT_TRUE(transport_.exited);
}

TEST_F(FlashProcedureTest, HandshakeIsRetriedAfterAPause) {
    // Two refused rounds mean two pauses of 500, then a third round that succeeds. The printed
    // answers differ just in the last one, 254 against 82.
    transport_.refusedHandshakeRounds = 2;
    EXPECT_EQ(0, flashFileByBytes(writeFile("21 0 0 0"), transport_, console(2)));
    EXPECT_EQ(transport_.pauses, (std::vector<int>{500, 500}));
    EXPECT_NE(out_.str().find("75 86 88 254\n75 86 88 254\n75 86 88 82\n"), std::string::npos)
        << out_.str();
}

TEST_F(FlashProcedureTest, HandshakeGivesUpAfterItsTries) {
    transport_.refusedHandshakeRounds = -1;
    EXPECT_EQ(255, flashFileByBytes(writeFile("21 2 0 0 1 0 0 1 0 0 0"), transport_, console(1)));
    // There is a pause between rounds but none after the last, and each round sends four commands
    // after the single version query.
    EXPECT_EQ(transport_.pauses.size(), static_cast<size_t>(control::kHandshakeTries - 1));
    EXPECT_EQ(transport_.bytesSent.size(), 1u + 4u * control::kHandshakeTries);
    EXPECT_TRUE(transport_.frames.empty());
    EXPECT_FALSE(transport_.exited);
}

TEST_F(FlashProcedureTest, HandshakeGivesUpAfterItsTime) {
    transport_.refusedHandshakeRounds = -1;
    transport_.sleepForReal = true;
    // 1000 tries are out of reach, so the time has to end it: with pauses of 500 ms the first
    // starts near 0 and the second near 500, both inside 700, while a third would start near 1000.
    const HandshakeLimits limits{1000, std::chrono::milliseconds(700)};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(255, flashFileByBytes(writeFile("21 0 0 0"), transport_, console(0), limits));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(transport_.pauses.size(), 2u);
}

// A frame the boot loader does not take ends the transfer there and leaves the boot
// loader running: no later frame, no exit, and a result that says so.
TEST_F(FlashProcedureTest, AFrameNotTakenStopsTheTransferInTheBootLoader) {
    const struct {
        const char *name;
        std::set<int> unacknowledged;
        int refusedPairStart;
        size_t framesSent;
        const char *message;
    } cases[] = {
        {"first frame refused", {0}, -1, 1, "Block 0 error! (0x15)\n"},
        {"second frame refused", {1}, -1, 2, "Block 1 error! (0x15)\n"},
        {"second pair start not ready", {}, 1, 1, "Error 1: 0x00\n"},
    };
    for (const auto &testCase : cases) {
        FakeFlashTransport transport;
        transport.unacknowledgedFrames = testCase.unacknowledged;
        transport.refusedPairStart = testCase.refusedPairStart;
        out_.str("");
        EXPECT_EQ(
            kFlashStopped,
            flashFileByBytes(writeFile("21 6 0 0 1 0 0 1 0 0 0 1 0 32 2 0 0 0 1 0 64 3 0 0 0"),
                             transport, console(0)))
            << testCase.name;
        EXPECT_EQ(transport.frames.size(), testCase.framesSent) << testCase.name;
        EXPECT_FALSE(transport.exited) << testCase.name;
        EXPECT_EQ(std::count(transport.bytesSent.begin(), transport.bytesSent.end(),
                             control::kExitCommands[2]),
                  0)
            << testCase.name;
        EXPECT_NE(out_.str().find(testCase.message), std::string::npos) << out_.str();
        const int pair =
            static_cast<int>(testCase.framesSent) - 1 + (testCase.refusedPairStart >= 0 ? 1 : 0);
        EXPECT_NE(out_.str().find("Flash stopped at frame " + std::to_string(pair)),
                  std::string::npos)
            << out_.str();
    }
}

TEST_F(FlashProcedureTest, AReportNotTakenStopsTheFlashWithoutComplete) {
    const struct {
        const char *name;
        std::set<int> refused;
        std::set<int> unanswered;
        const char *message;
        size_t pausesAtLeast;
    } cases[] = {
        {"second block refused", {1}, {}, "Block 1 error! (status 6)\n", 0},
        {"second block not answered",
         {},
         {1},
         "Block 1 error! (no answer within 3000 ms)\n",
         kBlockAnswerWaitMs / kReportAnswerPollMs},
    };
    const std::string path = writeFile("1 3 0 0 2 1 0 170 85 2 1 2 17 34 1 1 4 5");
    for (const auto &testCase : cases) {
        for (const int debugLevel : {0, 1}) {
            FakeFlashTransport transport;
            transport.refusedReports = testCase.refused;
            transport.unansweredReports = testCase.unanswered;
            out_.str("");
            EXPECT_EQ(kFlashStopped, flashFileByReports(path, transport, console(debugLevel)))
                << testCase.name;
            EXPECT_EQ(transport.reportsSent.size(), 2u) << testCase.name;
            EXPECT_GE(transport.pauses.size(), testCase.pausesAtLeast) << testCase.name;
            EXPECT_EQ(out_.str().find("Complete."), std::string::npos) << out_.str();
            EXPECT_NE(out_.str().find(testCase.message), std::string::npos) << out_.str();
            EXPECT_NE(out_.str().find("Flash stopped at block 1: the controller stays in its boot "
                                      "loader"),
                      std::string::npos)
                << out_.str();
        }
    }
}

// A boot loader that answers a block only after its exchange was read is waited
// for; an answer that came too late for a block of an earlier run does not count
// for the next run's block.
TEST_F(FlashProcedureTest, ALateAnswerIsWaitedForAndAStaleOneIgnored) {
    const std::string path = writeFile(kExampleFile);
    transport_.lateReports = {0};
    EXPECT_EQ(0, flashFileByReports(path, transport_, console(0)));
    EXPECT_EQ(transport_.pauses, std::vector<int>{kReportAnswerPollMs});

    // The first run's second block is refused, but the refusal comes after the run
    // gave up; it then waits ahead of the second run's first answer.
    FakeFlashTransport transport;
    transport.refusedReports = {1};
    transport.overdueReports = {1};
    EXPECT_EQ(kFlashStopped, flashFileByReports(path, transport, console(0)));
    EXPECT_EQ(0, flashFileByReports(path, transport, console(0)));
    EXPECT_EQ(transport.reportsSent.size(), 4u);
}

TEST_F(FlashProcedureTest, AtDebugLevelZeroOnlyThePairCountersShow) {
    EXPECT_EQ(0, flashFileByBytes(writeFile("21 2 0 0 1 0 0 1 0 0 0"), transport_, console(0)));
    std::string expected;
    // A frame takes 66 counter steps, 0 to 65, and at this level each prints the pair number
    // without a bar.
    for (int byte = 0; byte < 66; ++byte) {
        expected += "  1/  1 ";
    }
    EXPECT_EQ(out_.str(), expected + "\n");
}

TEST_F(FlashProcedureTest, ByteDetailLinesAtDebugLevelTwo) {
    transport_.version = 0x21;
    // 33 is 0x21. The detail lines number the second block's bytes from 32 although the first
    // block holds a single byte, so the 5 shows as byte 32.
    EXPECT_EQ(0, flashFileByBytes(writeFile("33 2 0 0 1 0 0 170 1 0 0 5"), transport_, console(2)));
    const std::string output = out_.str();
    EXPECT_NE(output.find("Update for Version: 0x21\nController Version: 0x21\n"
                          "Versions match, flashing.\n2 blocks:\n"),
              std::string::npos);
    EXPECT_NE(output.find("Byte  0: 0xAA (170)\nByte 32: 0x05 (  5)\n"), std::string::npos);
    EXPECT_NE(output.find("  1/  1 " + progressBar(70, 65, 65) + "\r\n"), std::string::npos);
}

TEST_F(FlashProcedureTest, ByteFilesThatCannotBeSentSendNothing) {
    const std::string tooLongName = folder_.file(std::string(200, 'n'));
    const struct {
        std::string path;
        const char *message;
    } cases[] = {
        {folder_.file("missing.txt"), "Unable to open file "},
        {tooLongName, "Unable to open file "},
        {fifo(), "Unable to open file "},
        {"/dev/zero", "Unable to open file "},
        {oversized(), "Unable to open file "},
        {writeFile("21 2 0 0 33 1 0"), "is not a flash file"},
        {writeFile("21 2 0 0 1 0 0 1 1 0 0"), "is not a flash file"},
    };
    for (const auto &testCase : cases) {
        err_.str("");
        EXPECT_FALSE(flashFileByBytes(testCase.path, transport_, console(1)));
        EXPECT_NE(err_.str().find(testCase.message), std::string::npos) << err_.str();
    }
    EXPECT_TRUE(transport_.bytesSent.empty());
}

}  // namespace
}  // namespace korvex::script
