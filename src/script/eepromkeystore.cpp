#include "script/eepromkeystore.h"

#include <cstddef>

namespace korvex::script {

namespace {

constexpr int kMaximumRecords = 256;
// Key, length and check byte.
constexpr int kRecordHeader = 3;

// Wraps an address to 8 bits, so 0x100 becomes 0x00.
uint8_t at(int address) {
    return static_cast<uint8_t>(address & 0xFF);
}

}  // namespace

// Rotates the running value left by one bit before each XOR, which makes the result depend on byte
// order. The single byte 0x01 gives 0x48 -> 0x90 -> 0x91, and empty data gives 0x48.
uint8_t EepromKeyStore::checkByte(const std::vector<uint8_t> &data) {
    uint8_t check = 0x48;
    for (const uint8_t byte : data) {
        check = static_cast<uint8_t>(((check << 1) | (check >> 7)) ^ byte);
    }
    return check;
}

EepromKeyStore::Area EepromKeyStore::area() {
    Area area;
    area.start = eeprom_.userAreaStart();
    area.end = eeprom_.userAreaEnd();
    return area;
}

void EepromKeyStore::put(const Area &area, int address, uint8_t value) {
    if (address >= area.start && address <= area.end) {
        eeprom_.write(at(address), value);
    }
}

EepromKeyStore::Walk EepromKeyStore::walkTo(const Area &area, uint8_t key) {
    int position = area.start;
    for (int step = 0; step < kMaximumRecords && position <= area.end; ++step) {
        const uint8_t found = eeprom_.read(at(position));
        if (found == kEndMarker) {
            Walk walk;
            walk.endMarker = position;
            if (key == kEndMarker) {
                walk.record = position;
            }
            return walk;
        }
        // A record whose header does not fit ends the chain as a broken one.
        if (position + kRecordHeader - 1 > area.end) {
            break;
        }
        const uint8_t length = eeprom_.read(at(position + 1));
        if (found == key) {
            Walk walk;
            walk.record = position;
            return walk;
        }
        position += length + 2;
    }
    return Walk{};
}

uint8_t EepromKeyStore::findKey(uint8_t key) {
    const Walk walk = walkTo(area(), key);
    return walk.record ? at(*walk.record) : kNotFound;
}

std::vector<uint8_t> EepromKeyStore::readKey(uint8_t key) {
    if (key == kEndMarker) {
        return {};
    }
    const Area bounds = area();
    const Walk walk = walkTo(bounds, key);
    if (!walk.record) {
        return {};
    }
    const int record = *walk.record;
    const int count = at(eeprom_.read(at(record + 1)) - 1);
    const int first = record + kRecordHeader;
    std::vector<uint8_t> data;
    for (int position = first; position < first + count && position <= bounds.end; ++position) {
        data.push_back(eeprom_.read(at(position)));
    }
    return data;
}

void EepromKeyStore::writeRecord(const Area &area, int record, uint8_t key,
                                 const std::vector<uint8_t> &data, bool withHeader) {
    const int size = static_cast<int>(data.size());
    if (withHeader) {
        // The end marker goes first, so an interrupted write never leaves an open chain.
        put(area, record + size + kRecordHeader, kEndMarker);
        put(area, record + 1, static_cast<uint8_t>(size + 1));
        put(area, record, key);
    }
    for (int index = 0; index < size; ++index) {
        put(area, record + kRecordHeader + index, data[static_cast<size_t>(index)]);
    }
    put(area, record + 2, checkByte(data));
}

uint32_t EepromKeyStore::createKey(uint8_t key, const std::vector<uint8_t> &data) {
    const int size = static_cast<int>(data.size());
    if (key == kEndMarker || size < 1 || size > kLargestKey) {
        return 0;
    }
    const Area bounds = area();
    // A new record and the end marker behind it must both lie in the area.
    const auto fitsAt = [&bounds, size](int address) {
        return address + size + kRecordHeader <= bounds.end;
    };
    const Walk walk = walkTo(bounds, key);
    if (!walk.record) {
        if (!walk.endMarker || !fitsAt(*walk.endMarker)) {
            return 0;
        }
        writeRecord(bounds, *walk.endMarker, key, data, true);
        return static_cast<uint32_t>(size);
    }
    const int record = *walk.record;
    const uint8_t length = eeprom_.read(at(record + 1));
    if (length == size + 1) {
        // Rewritten in place, unless the record runs out of the area.
        if (record + kRecordHeader + size - 1 > bounds.end) {
            return length;
        }
        writeRecord(bounds, record, key, data, false);
        return static_cast<uint32_t>(size);
    }
    const std::optional<int> endMarker = walkTo(bounds, kEndMarker).endMarker;
    if (!endMarker || bounds.end - *endMarker + length < size + 2) {
        return length;
    }
    removeRecord(bounds, record, endMarker);
    const std::optional<int> newEnd = walkTo(bounds, kEndMarker).endMarker;
    if (!newEnd || !fitsAt(*newEnd)) {
        return length;
    }
    writeRecord(bounds, *newEnd, key, data, true);
    return static_cast<uint32_t>(size);
}

void EepromKeyStore::removeRecord(const Area &area, int record, std::optional<int> endMarker) {
    const int next = record + eeprom_.read(at(record + 1)) + 2;
    // Without an end marker the chain runs to the area's end: all of it moves down
    // and an end marker closes it behind the moved bytes.
    const int last = endMarker ? *endMarker : area.end;
    int fillFrom = record;
    if (next <= last) {
        for (int source = next; source <= last; ++source) {
            put(area, record + source - next, eeprom_.read(at(source)));
        }
        fillFrom = record + last - next + 1;
    }
    for (int address = fillFrom; address <= area.end - 1; ++address) {
        put(area, address, kEndMarker);
    }
}

uint32_t EepromKeyStore::deleteKey(uint8_t key) {
    if (key == kEndMarker) {
        return 0;
    }
    const Area bounds = area();
    const Walk walk = walkTo(bounds, key);
    if (walk.record) {
        removeRecord(bounds, *walk.record, walkTo(bounds, kEndMarker).endMarker);
    }
    return 0;
}

}  // namespace korvex::script
