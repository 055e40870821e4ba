/*
 * Keeps keyed byte records back to back in a small EEPROM area and finds them by walking the chain
 * from its start. Every lookup goes through the same walk, which gives either the record or the
 * place of the end marker, where a new record is appended. Replacing a record with one of another
 * size deletes the old one, closes the gap and appends the new one, so record addresses do not
 * stay valid across writes.
 */
#include "script/eepromkeystore.h"

#include <cstddef>

namespace korvex::script {

namespace {

constexpr int kMaximumRecords = 256;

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

EepromKeyStore::Walk EepromKeyStore::walkTo(uint8_t key) {
    const int start = eeprom_.userAreaStart();
    const int end = eeprom_.userAreaEnd();
    // A new record may put the end marker one past the area's last byte.
    const int lastPosition = end >= start ? end + 1 : start + 255;
    // The position stays an unwrapped int, because a wrapped one could never pass lastPosition and
    // end the walk.
    int position = start;
    for (int step = 0; step < kMaximumRecords && position <= lastPosition; ++step) {
        const uint8_t address = at(position);
        const uint8_t found = eeprom_.read(address);
        if (found == kEndMarker) {
            return Walk{key == kEndMarker, key == kEndMarker ? address : kNotFound, address};
        }
        const uint8_t length = eeprom_.read(at(address + 1));
        if (found == key) {
            return Walk{true, address, kNotFound};
        }
        // The length byte counts the check byte and the data, so the key and the length byte
        // itself add 2. A record at 10 with three data bytes has length 4 and the next one starts
        // at 16.
        position += length + 2;
    }
    return Walk{};
}

uint8_t EepromKeyStore::findKey(uint8_t key) {
    const Walk walk = walkTo(key);
    return walk.found ? walk.address : kNotFound;
}

std::vector<uint8_t> EepromKeyStore::readKey(uint8_t key) {
    const Walk walk = walkTo(key);
    if (!walk.found) {
        return {};
    }
    const int count = at(eeprom_.read(at(walk.address + 1)) - 1);
    const int first = walk.address + 3;
    const int end = eeprom_.userAreaEnd();
    std::vector<uint8_t> data;
    for (int position = first; position < first + count && position <= end; ++position) {
        data.push_back(eeprom_.read(at(position)));
    }
    return data;
}

// Writes the new end marker first and the key last. Until the key replaces the old marker at
// address, a walk still ends there and does not enter a half-written header.
void EepromKeyStore::writeHeader(uint8_t address, uint8_t key, uint32_t size) {
    eeprom_.write(at(address + static_cast<int>(size) + 3), kEndMarker);
    eeprom_.write(at(address + 1), static_cast<uint8_t>(size + 1));
    eeprom_.write(address, key);
}

uint32_t EepromKeyStore::createKey(uint8_t key, const std::vector<uint8_t> &data) {
    const auto size = static_cast<int>(data.size());
    const int end = eeprom_.userAreaEnd();
    const Walk walk = walkTo(key);
    uint8_t record = 0;
    uint32_t failure = 0;
    if (!walk.found) {
        const uint8_t endMarker = walk.endMarker;
        // When the walk met no end marker, endMarker is 255 and this sum exceeds any 8-bit end, so
        // nothing is written.
        if (endMarker + size + 2 > end) {
            return 0;
        }
        writeHeader(endMarker, key, static_cast<uint32_t>(size));
        record = endMarker;
    } else {
        record = walk.address;
        const uint8_t length = eeprom_.read(at(record + 1));
        failure = length;
        // A record of the same size keeps its header and place, and only its data and check byte
        // are rewritten.
        if (length != size + 1) {
            uint8_t endMarker = findKey(kEndMarker);
            // Room is judged before the delete, so a refusal here leaves the old record in place.
            // With end 100, marker 90, length 5 and size 14, 15 < 16 refuses.
            if (end - endMarker + length < size + 2) {
                return length;
            }
            deleteKey(key);
            endMarker = findKey(kEndMarker);
            if (endMarker + size + 2 > end) {
                return length;
            }
            writeHeader(endMarker, key, static_cast<uint32_t>(size));
            record = endMarker;
        }
    }
    if (record + 2 == 255) {
        return failure;
    }
    for (int index = 0; index < size; ++index) {
        eeprom_.write(at(record + 3 + index), data[static_cast<size_t>(index)]);
    }
    eeprom_.write(at(record + 2), checkByte(data));
    return static_cast<uint32_t>(size);
}

// Moves everything after the record, end marker included, down over it and fills the freed bytes
// with markers. For a record at 10 with length 4 and the marker at 20, bytes 16 to 20 go to 10 to
// 14 and the fill starts at 15.
uint32_t EepromKeyStore::deleteKey(uint8_t key) {
    const Walk walk = walkTo(key);
    if (!walk.found) {
        return 0;
    }
    const int record = walk.address;
    const int endMarker = findKey(kEndMarker);
    const int end = eeprom_.userAreaEnd();
    const int next = record + eeprom_.read(at(record + 1)) + 2;
    int fillFrom = record;
    if (next <= endMarker) {
        for (int source = next; source <= endMarker; ++source) {
            eeprom_.write(at(record + source - next), eeprom_.read(at(source)));
        }
        fillFrom = record + endMarker - next + 1;
    }
    for (int address = fillFrom; address <= end - 1; ++address) {
        eeprom_.write(at(address), kEndMarker);
    }
    return 0;
}

}  // namespace korvex::script
