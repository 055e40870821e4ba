#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace korvex::emu {

struct LogEntry {
    std::string channel;  // usb, tunnel, hid, bootloader
    int controller = -1;  // scenario position, -1 when none is addressed
    std::string request;  // IOCTL name, "byte" or "report"
    uint32_t code = 0;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    int32_t status = 0;
};

// What arrived, oldest first, in a ring of fixed size: an entry costs its in and out
// bytes plus kEntryCost for the rest, and when the newest no longer fits, the oldest
// give way. Dropped entries are counted, and the sequence numbers show the gap.
class RequestLog {
public:
    static constexpr size_t kCapacityBytes = 8 << 20;
    // An entry's record and its allocation, measured on this build's deque and vector.
    static constexpr size_t kEntryCost = 128;

    void add(const LogEntry &entry);
    // Empties the log up to and including `seq` (all of it with the default).
    void clear(uint64_t throughSeq = UINT64_MAX);

    // Appends the lines of the entries numbered after `afterSeq` and at most `lastSeq`,
    // each ending in a newline, until the text has grown by `maxBytes` or more (at least
    // one line); returns the number of the last one appended, `afterSeq` when there was
    // none. Keys come in a fixed order, so transcripts compare as text.
    uint64_t appendLines(uint64_t afterSeq, uint64_t lastSeq, size_t maxBytes,
                         std::string &text) const;

    uint64_t newestSeq() const { return nextSeq_ - 1; }
    // Entries that gave way to newer ones since the emulator started.
    uint64_t dropped() const { return dropped_; }
    size_t size() const { return records_.size(); }
    size_t usedBytes() const { return usedBytes_; }

private:
    // In and out share one allocation; the names come from a small fixed set and are
    // kept once.
    struct Record {
        uint64_t seq;
        const std::string *channel;
        const std::string *request;
        int32_t controller;
        uint32_t code;
        int32_t status;
        uint32_t inLength;
        std::vector<uint8_t> bytes;

        size_t cost() const { return bytes.size() + kEntryCost; }
    };

    const std::string *name(const std::string &text);
    void appendLine(const Record &record, std::string &text) const;

    std::set<std::string> names_;
    std::deque<Record> records_;
    size_t usedBytes_ = 0;
    uint64_t dropped_ = 0;
    uint64_t nextSeq_ = 1;
};

}  // namespace korvex::emu
