/*
 * Runs an emulator process, fills its request log through the driver socket and reads it back in
 * two ways: with readRequestLog in this process and with the emulator program's log command.
 * sendRequests makes the entries, and seqsOf picks their numbers out of the returned lines. Both
 * tests judge what arrived by these numbers, which rise by one per entry and carry on after a
 * clear.
 */
#include "servers/requestlogstream.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <string>
#include <vector>

#include "platform/system/driverdevice.h"
#include "platform/system/paths.h"
#include "support/emulatorprocess.h"
#include "world/requestlog.h"

namespace korvex::emu {
namespace {

constexpr uint32_t kGetControllerCount = 0x2220C8;

// Driver requests whose buffers are `length` bytes; the emulator logs each one whole.
void sendRequests(int count, size_t length) {
    platform::SocketDriverDevice device(platform::driverSocketPath());
    std::vector<uint8_t> buffer(length);
    for (int index = 0; index < count; ++index) {
        // Set anew on each pass, so that every request offers the whole buffer.
        uint32_t size = static_cast<uint32_t>(buffer.size());
        device.request(kGetControllerCount, buffer.data(), size);
    }
}

std::vector<qint64> seqsOf(const QByteArray &lines) {
    std::vector<qint64> seqs;
    for (const QByteArray &line : lines.split('\n')) {
        if (!line.isEmpty()) {
            // Relies on the number being the first member: in {"seq":12,"channel" the first colon
            // is at 6 and the first comma at 9, so two characters from 7 are taken.
            const qsizetype start = line.indexOf(":") + 1;
            seqs.push_back(line.mid(start, line.indexOf(",") - start).toLongLong());
        }
    }
    return seqs;
}

// More lines than one chunk carries come whole and in order, through the reader and
// through the command line alike.
TEST(RequestLogStream, ManyChunksArriveInOrder) {
    test::EmulatorProcess emulator("{}");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    // Leaves the 5000 requests as the only entries. Their numbers need not begin at 1, so the loop
    // below compares neighbours.
    ASSERT_TRUE(emulator.clearLog());
    sendRequests(5000, 4);

    std::string streamed;
    int chunks = 0;
    std::string error;
    const auto reading = readRequestLog(
        emulator.runtimeDir() + "/emu",
        [&](const std::string &lines) {
            streamed += lines;
            ++chunks;
        },
        error);
    ASSERT_TRUE(reading) << error;
    EXPECT_GT(chunks, 1);
    EXPECT_EQ(reading->dropped, 0u);
    const std::vector<qint64> seqs = seqsOf(QByteArray::fromStdString(streamed));
    ASSERT_EQ(seqs.size(), 5000u);
    for (size_t index = 1; index < seqs.size(); ++index) {
        ASSERT_EQ(seqs[index], seqs[index - 1] + 1);
    }
    EXPECT_EQ(static_cast<uint64_t>(seqs.back()), reading->lastSeq);

    QProcess log;
    // Printing the same text again works only because reading, unlike --clear, removes nothing.
    log.start(qEnvironmentVariable("KORVEX_EMU"), {"log"});
    ASSERT_TRUE(log.waitForFinished(20000));
    EXPECT_EQ(log.exitCode(), 0);
    EXPECT_EQ(log.readAllStandardOutput().toStdString(), streamed);
    EXPECT_TRUE(log.readAllStandardError().isEmpty());
}

// When more arrived than the ring holds, the oldest are gone, the command line says how
// many on standard error, and --clear removes only what it printed.
TEST(RequestLogStream, OverflowIsReportedAndClearKeepsTheRest) {
    test::EmulatorProcess emulator("{}");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    constexpr size_t kLength = 60 * 1024;
    // One entry costs its 60 KiB of input, the four-byte count that comes back and the fixed entry
    // cost.
    const int fits =
        static_cast<int>(RequestLog::kCapacityBytes / (kLength + 4 + RequestLog::kEntryCost));
    sendRequests(fits + 40, kLength);

    QProcess log;
    log.start(qEnvironmentVariable("KORVEX_EMU"), {"log", "--clear"});
    ASSERT_TRUE(log.waitForFinished(20000));
    EXPECT_EQ(log.exitCode(), 0);
    const std::vector<qint64> seqs = seqsOf(log.readAllStandardOutput());
    ASSERT_FALSE(seqs.empty());
    // With 40 requests more than fit, at least 40 entries gave way, so 41 is the lowest number
    // that can remain.
    EXPECT_GT(seqs.front(), 40);
    EXPECT_LE(seqs.size(), static_cast<size_t>(fits));
    EXPECT_TRUE(log.readAllStandardError().contains("older entries were dropped"));

    sendRequests(2, 4);
    const std::vector<QJsonObject> rest = emulator.log();
    ASSERT_EQ(rest.size(), 2u);
    // The clear went exactly through the last printed entry, and the numbering continued from
    // there.
    EXPECT_EQ(rest.front().value("seq").toInteger(), seqs.back() + 1);
}

}  // namespace
}  // namespace korvex::emu
