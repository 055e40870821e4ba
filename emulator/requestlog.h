#pragma once

#include <cstdint>
#include <deque>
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

// What arrived, oldest first. Long runs keep the newest entries only; the sequence
// numbers show the gap.
class RequestLog {
public:
    static constexpr size_t kCapacity = 200000;

    void add(LogEntry entry);
    void clear() { entries_.clear(); }
    // One JSON object per entry, keys in a fixed order so transcripts compare as text.
    std::vector<std::string> lines() const;

private:
    struct Numbered {
        uint64_t seq;
        LogEntry entry;
    };
    std::deque<Numbered> entries_;
    uint64_t nextSeq_ = 1;
};

}  // namespace korvex::emu
