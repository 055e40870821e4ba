/*
 * Keeps a bounded history of requests and renders it as JSON text: add() numbers and appends an
 * entry, and lines() walks the same queue from oldest to newest.
 */
#include "requestlog.h"

#include "hex.h"

namespace korvex::emu {

void RequestLog::add(LogEntry entry) {
    // The counter moves on regardless of evictions, and clear() does not reset it, so numbers keep
    // rising across both.
    entries_.push_back({nextSeq_++, std::move(entry)});
    if (entries_.size() > kCapacity) {
        entries_.pop_front();
    }
}

std::vector<std::string> RequestLog::lines() const {
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    // Channel and request names are our own identifiers, so they need no escaping.
    for (const Numbered &numbered : entries_) {
        const LogEntry &entry = numbered.entry;
        lines.push_back("{\"seq\":" + std::to_string(numbered.seq) + ",\"channel\":\"" +
                        entry.channel + "\",\"controller\":" + std::to_string(entry.controller) +
                        ",\"request\":\"" + entry.request +
                        "\",\"code\":" + std::to_string(entry.code) + ",\"in\":\"" +
                        toHex(entry.in) + "\",\"out\":\"" + toHex(entry.out) +
                        "\",\"status\":" + std::to_string(entry.status) + "}");
    }
    return lines;
}

}  // namespace korvex::emu
