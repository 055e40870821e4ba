#pragma once

#include <cstdint>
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
// byte, data) closed by an end marker 0xFF. Addresses are 8-bit and wrap.
class EepromKeyStore {
public:
    static constexpr uint8_t kEndMarker = 0xFF;
    static constexpr uint8_t kNotFound = 0xFF;

    explicit EepromKeyStore(EepromAccess &eeprom) : eeprom_(eeprom) {}

    // The record's address; key 255 finds the end marker. A chain that leaves the
    // user area or runs 256 records without an end marker has no such key.
    uint8_t findKey(uint8_t key);
    // The record's data; empty when the key is missing. Never reads past the user
    // area, whatever the record's length byte says.
    std::vector<uint8_t> readKey(uint8_t key);
    // Returns the size written, 0 when a new record does not fit, or the existing
    // record's length byte when its replacement does not fit.
    uint32_t createKey(uint8_t key, const std::vector<uint8_t> &data);
    uint32_t deleteKey(uint8_t key);

    static uint8_t checkByte(const std::vector<uint8_t> &data);

private:
    struct Walk {
        bool found = false;
        uint8_t address = kNotFound;
        // Where the walk met the end marker; kNotFound when it did not.
        uint8_t endMarker = kNotFound;
    };
    Walk walkTo(uint8_t key);
    void writeHeader(uint8_t address, uint8_t key, uint32_t size);

    EepromAccess &eeprom_;
};

}  // namespace korvex::script
