#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace korvex::script {

// Byte access to the controller's EEPROM and the bounds of its user area.
class EepromAccess {
public:
    virtual ~EepromAccess() = default;
    virtual uint8_t read(uint8_t address) = 0;
    virtual void write(uint8_t address, uint8_t value) = 0;
    virtual uint8_t userAreaStart() = 0;
    virtual uint8_t userAreaEnd() = 0;
};

// The key store in the user area: a chain of records (key, length + 1, check
// byte, data) closed by an end marker 0xFF. Every byte it reads or writes lies in
// the user area: the end marker too, so a record never fills the area's last
// byte, and nothing wraps past address 0xFF. A chain that leaves the area or
// never meets an end marker (an area some other writer filled) keeps its records
// readable and deletable, but takes no new record until a deletion closes it.
class EepromKeyStore {
public:
    static constexpr uint8_t kEndMarker = 0xFF;
    static constexpr uint8_t kNotFound = 0xFF;
    // Keys run from 0 to 254: 255 is the end marker.
    static constexpr int kLargestKey = 254;

    explicit EepromKeyStore(EepromAccess &eeprom) : eeprom_(eeprom) {}

    // The record's address; key 255 finds the end marker.
    uint8_t findKey(uint8_t key);
    // The record's data; empty when the key is missing. Never reads past the user
    // area, whatever the record's length byte says.
    std::vector<uint8_t> readKey(uint8_t key);
    // Returns the size written, 0 when a new record does not fit (or the key is the
    // end marker's), or the existing record's length byte when its replacement
    // does not fit.
    uint32_t createKey(uint8_t key, const std::vector<uint8_t> &data);
    uint32_t deleteKey(uint8_t key);

    static uint8_t checkByte(const std::vector<uint8_t> &data);

private:
    struct Area {
        int start = 0;
        int end = -1;  // below start: an empty area
    };
    struct Walk {
        std::optional<int> record;     // the key's record
        std::optional<int> endMarker;  // where the chain ends inside the area
    };
    Area area();
    Walk walkTo(const Area &area, uint8_t key);
    // The only way the store writes: an address outside the area is never written.
    void put(const Area &area, int address, uint8_t value);
    void writeRecord(const Area &area, int record, uint8_t key, const std::vector<uint8_t> &data,
                     bool withHeader);
    void removeRecord(const Area &area, int record, std::optional<int> endMarker);

    EepromAccess &eeprom_;
};

}  // namespace korvex::script
