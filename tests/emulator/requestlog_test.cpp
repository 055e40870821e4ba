/*
 * Checks the ring that holds logged requests: its line format, its bookkeeping when full, reading
 * it in pieces and clearing it. Entries go in through add, which numbers them from 1, and come out
 * as one JSON object per line through appendLines, whose text linesOf turns back into objects.
 * appendLines takes the number to start after, the last number wanted and a size limit, and
 * returns the number it reached. Each test builds its own log, so the expected counts follow from
 * the entries it adds.
 */
#include "world/requestlog.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

namespace korvex::emu {
namespace {

// Payloads get fixed filler bytes, since the tests look only at their lengths. Where entries must
// differ in content, the caller varies the code.
LogEntry entryWithPayload(size_t inLength, size_t outLength, uint32_t code = 0x222010) {
    return LogEntry{"usb",
                    2,
                    "IOCTL_SELECT_CONTROLLER",
                    code,
                    std::vector<uint8_t>(inLength, 0xAB),
                    std::vector<uint8_t>(outLength, 0xCD),
                    0};
}

std::vector<QJsonObject> linesOf(const std::string &text) {
    std::vector<QJsonObject> lines;
    // Each entry ends in a newline, so the split leaves an empty last piece to skip. A line that
    // does not parse still adds an empty object and so shows up as a wrong value.
    for (const QByteArray &line : QByteArray::fromStdString(text).split('\n')) {
        if (!line.isEmpty()) {
            lines.push_back(QJsonDocument::fromJson(line).object());
        }
    }
    return lines;
}

std::vector<QJsonObject> everything(const RequestLog &log) {
    std::string text;
    // Number 0 lies before the first entry and the two maxima lift both limits, so one call
    // returns whatever the ring still holds.
    log.appendLines(0, UINT64_MAX, SIZE_MAX, text);
    return linesOf(text);
}

TEST(RequestLog, LinesKeepTheirFormat) {
    RequestLog log;
    log.add(LogEntry{"usb", 3, "IOCTL_SELECT_CONTROLLER", 0x222010, {3, 0, 0, 0}, {3, 0, 0, 0}, 0});
    log.add(LogEntry{"hid", -1, "byte", 0x56, {0x56}, {}, -1});
    std::string text;
    // The result is the number of the last entry written, not a length; a chunked reader passes it
    // back as its next starting point.
    EXPECT_EQ(log.appendLines(0, UINT64_MAX, 1 << 20, text), 2u);
    // The whole text is compared, so member order, spacing and the closing newline belong to the
    // format. Codes are decimal, 0x222010 becoming 2236432, and payloads take two hex digits a
    // byte.
    EXPECT_EQ(
        text,
        "{\"seq\":1,\"channel\":\"usb\",\"controller\":3,\"request\":\"IOCTL_SELECT_"
        "CONTROLLER\",\"code\":2236432,\"in\":\"03000000\",\"out\":\"03000000\",\"status\":0}\n"
        "{\"seq\":2,\"channel\":\"hid\",\"controller\":-1,\"request\":\"byte\",\"code\":86,"
        "\"in\":\"56\",\"out\":\"\",\"status\":-1}\n");
}

// However large the entries, the ring stays within its size, the oldest give way first,
// and every one that gave way is counted.
TEST(RequestLog, FullRingDropsTheOldestAndCountsThem) {
    struct Case {
        const char *name;
        size_t inLength;
        size_t outLength;
    };
    const Case cases[] = {{"command bytes", 1, 1},
                          {"tunnel reports", 512, 512},
                          {"no payload", 0, 0},
                          {"the largest driver request", 64 * 1024, 0}};
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        RequestLog log;
        const size_t cost = each.inLength + each.outLength + RequestLog::kEntryCost;
        const size_t fits = RequestLog::kCapacityBytes / cost;
        // If 10 entries fit, 18 are added: 8 are dropped and numbers 9 to 18 remain.
        const size_t added = fits + fits / 2 + 3;
        for (size_t index = 0; index < added; ++index) {
            log.add(entryWithPayload(each.inLength, each.outLength));
            ASSERT_LE(log.usedBytes(), RequestLog::kCapacityBytes);
        }
        EXPECT_EQ(log.size(), fits);
        EXPECT_EQ(log.dropped(), added - fits);
        EXPECT_EQ(log.newestSeq(), added);
        std::string text;
        log.appendLines(0, UINT64_MAX, SIZE_MAX, text);
        // Without the trimming, the final newline would give an empty last line and spoil both the
        // count and the newest entry.
        const QList<QByteArray> lines = QByteArray::fromStdString(text).trimmed().split('\n');
        ASSERT_EQ(static_cast<size_t>(lines.size()), fits);
        const QJsonObject oldest = QJsonDocument::fromJson(lines.front()).object();
        const QJsonObject newest = QJsonDocument::fromJson(lines.back()).object();
        EXPECT_EQ(oldest.value("seq").toInteger(), static_cast<qint64>(added - fits + 1));
        EXPECT_EQ(newest.value("seq").toInteger(), static_cast<qint64>(added));
        EXPECT_EQ(newest.value("in").toString().size(), static_cast<qsizetype>(2 * each.inLength));
    }
}

// A reader going chunk by chunk sees what one read sees, and nothing newer than where it
// began, even when entries arrive and the oldest give way between its chunks.
TEST(RequestLog, ChunkedReadingMatchesOneRead) {
    RequestLog log;
    const size_t fits = RequestLog::kCapacityBytes / (512 + RequestLog::kEntryCost);
    // Fills the ring with entries of one size, so that each later entry of that size pushes out
    // exactly one.
    for (size_t index = 0; index < fits; ++index) {
        log.add(entryWithPayload(512, 0, static_cast<uint32_t>(index)));
    }
    const std::vector<QJsonObject> whole = everything(log);
    // Taken before the reading starts: as the upper bound it keeps entries added meanwhile out of
    // the result.
    const uint64_t last = log.newestSeq();

    std::vector<QJsonObject> chunked;
    uint64_t after = 0;
    size_t firstChunk = 0;
    for (;;) {
        std::string text;
        const uint64_t reached = log.appendLines(after, last, 100 << 10, text);
        if (text.empty()) {
            break;
        }
        EXPECT_GT(reached, after);
        after = reached;
        const std::vector<QJsonObject> lines = linesOf(text);
        chunked.insert(chunked.end(), lines.begin(), lines.end());
        // After the first chunk, newer entries push out the chunk read and more.
        if (firstChunk == 0) {
            firstChunk = lines.size();
            for (int index = 0; index < 2000; ++index) {
                log.add(entryWithPayload(512, 0));
            }
        }
    }
    ASSERT_GT(firstChunk, 0u);
    ASSERT_LT(firstChunk, 2000u);
    EXPECT_EQ(chunked.back().value("seq").toInteger(), static_cast<qint64>(last));
    // Numbers rise, the gap is where the unread dropped entries were, and every line sent
    // is the one a single read had given.
    for (size_t index = 1; index < chunked.size(); ++index) {
        EXPECT_GT(chunked[index].value("seq").toInteger(),
                  chunked[index - 1].value("seq").toInteger());
    }
    for (const QJsonObject &line : chunked) {
        const qint64 seq = line.value("seq").toInteger();
        // Nothing had been dropped when the single read was made, so number n stands at index n -
        // 1.
        EXPECT_EQ(line, whole[static_cast<size_t>(seq - 1)]);
    }
    // The additions dropped numbers 1 to 2000, part of them already read. With 90 lines in the
    // first chunk, 91 to 2000 are missing, 1910 entries.
    EXPECT_EQ(chunked.size(), whole.size() - (2000 - firstChunk));
}

TEST(RequestLog, ClearingThroughASeqKeepsTheNewer) {
    RequestLog log;
    for (int index = 0; index < 10; ++index) {
        log.add(entryWithPayload(4, 4));
    }
    // Removes 1 to 6, the given number included. The next entry still becomes 11, as clearing does
    // not restart the numbering.
    log.clear(6);
    std::vector<QJsonObject> lines = everything(log);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.front().value("seq").toInteger(), 7);
    log.add(entryWithPayload(4, 4));
    EXPECT_EQ(everything(log).back().value("seq").toInteger(), 11);
    log.clear();
    EXPECT_TRUE(everything(log).empty());
    EXPECT_EQ(log.usedBytes(), 0u);
    EXPECT_EQ(log.dropped(), 0u);
}

}  // namespace
}  // namespace korvex::emu
