#include "world/requestlog.h"

#include "setup/hex.h"

namespace korvex::emu {

const std::string *RequestLog::name(const std::string &text) {
    return &*names_.insert(text).first;
}

void RequestLog::add(const LogEntry &entry) {
    Record record{nextSeq_++,
                  name(entry.channel),
                  name(entry.request),
                  entry.controller,
                  entry.code,
                  entry.status,
                  static_cast<uint32_t>(entry.in.size()),
                  {}};
    record.bytes.reserve(entry.in.size() + entry.out.size());
    record.bytes.insert(record.bytes.end(), entry.in.begin(), entry.in.end());
    record.bytes.insert(record.bytes.end(), entry.out.begin(), entry.out.end());
    usedBytes_ += record.cost();
    records_.push_back(std::move(record));
    while (usedBytes_ > kCapacityBytes && records_.size() > 1) {
        usedBytes_ -= records_.front().cost();
        records_.pop_front();
        ++dropped_;
    }
}

void RequestLog::clear(uint64_t throughSeq) {
    while (!records_.empty() && records_.front().seq <= throughSeq) {
        usedBytes_ -= records_.front().cost();
        records_.pop_front();
    }
}

void RequestLog::appendLine(const Record &record, std::string &text) const {
    const uint8_t *bytes = record.bytes.data();
    // Channel and request names are our own identifiers, so they need no escaping.
    text += "{\"seq\":" + std::to_string(record.seq) + ",\"channel\":\"" + *record.channel +
            "\",\"controller\":" + std::to_string(record.controller) + ",\"request\":\"" +
            *record.request + "\",\"code\":" + std::to_string(record.code) + ",\"in\":\"" +
            toHex(bytes, record.inLength) + "\",\"out\":\"" +
            toHex(bytes + record.inLength, record.bytes.size() - record.inLength) +
            "\",\"status\":" + std::to_string(record.status) + "}\n";
}

uint64_t RequestLog::appendLines(uint64_t afterSeq, uint64_t lastSeq, size_t maxBytes,
                                 std::string &text) const {
    // Sequence numbers rise by one along the ring, so the first entry to send is found
    // by its distance from the oldest.
    if (records_.empty() || afterSeq >= records_.back().seq) {
        return afterSeq;
    }
    const uint64_t oldest = records_.front().seq;
    size_t index = afterSeq < oldest ? 0 : static_cast<size_t>(afterSeq - oldest + 1);
    const size_t start = text.size();
    uint64_t appended = afterSeq;
    for (; index < records_.size() && text.size() - start < maxBytes; ++index) {
        const Record &record = records_[index];
        if (record.seq > lastSeq) {
            break;
        }
        appendLine(record, text);
        appended = record.seq;
    }
    return appended;
}

}  // namespace korvex::emu
