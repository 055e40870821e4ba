#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/optionfilehandle.h"

namespace korvex::config {

// Type codes of the configuration values.
inline constexpr uint32_t ODS_TYPE_END = 0;  // no value; ends a file
inline constexpr uint32_t ODS_TYPE_EMPTY = 1;
inline constexpr uint32_t ODS_TYPE_UNKNOWN = 2;
inline constexpr uint32_t ODS_TYPE_BOOL = 3;
inline constexpr uint32_t ODS_TYPE_DWORD = 4;
inline constexpr uint32_t ODS_TYPE_STRING = 5;

// A typed value: type code, length and, in the subclasses, data. With scrambled set
// the data bytes (never the type code and length) pass through the scramble transform.
class OPTION_DATA_STRUCTURE {
public:
    explicit OPTION_DATA_STRUCTURE(uint32_t type = ODS_TYPE_EMPTY) : type_(type) {}
    virtual ~OPTION_DATA_STRUCTURE() = default;
    OPTION_DATA_STRUCTURE &operator=(const OPTION_DATA_STRUCTURE &) = delete;

    // Called after the type code has been read: reads the length and the data.
    // Non-zero on success; 0 for a null handle or what the format cannot hold.
    virtual int read(OptionFileHandle *file, bool scrambled);
    // Writes the type code, the length and the data; 1 on success, 0 for a null
    // handle or a failed write.
    virtual int write(OptionFileHandle *file, bool scrambled) const;
    virtual std::unique_ptr<OPTION_DATA_STRUCTURE> clone() const;

    uint32_t type() const { return type_; }
    uint32_t length() const { return length_; }

protected:
    OPTION_DATA_STRUCTURE(const OPTION_DATA_STRUCTURE &) = default;
    bool writeHeader(OptionFileHandle *file, uint32_t length) const;

    uint32_t type_;
    uint32_t length_ = 0;
};

// Opaque bytes.
class ODS_Unknown : public OPTION_DATA_STRUCTURE {
public:
    ODS_Unknown() : OPTION_DATA_STRUCTURE(ODS_TYPE_UNKNOWN) {}
    explicit ODS_Unknown(std::vector<uint8_t> bytes);

    int read(OptionFileHandle *file, bool scrambled) override;
    int write(OptionFileHandle *file, bool scrambled) const override;
    std::unique_ptr<OPTION_DATA_STRUCTURE> clone() const override;

    const std::vector<uint8_t> &bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// One byte, 0 = false. Stored lengths up to 4 are read; the first byte is the value.
class ODS_Bool : public OPTION_DATA_STRUCTURE {
public:
    explicit ODS_Bool(uint8_t value = 0) : OPTION_DATA_STRUCTURE(ODS_TYPE_BOOL), value_(value) {
        length_ = 1;
    }

    int read(OptionFileHandle *file, bool scrambled) override;
    int write(OptionFileHandle *file, bool scrambled) const override;
    std::unique_ptr<OPTION_DATA_STRUCTURE> clone() const override;

    uint8_t value() const { return value_; }

private:
    uint8_t value_;
};

// Unsigned 32-bit value, little-endian; a shorter stored length fills the low bytes.
class ODS_DWord : public OPTION_DATA_STRUCTURE {
public:
    explicit ODS_DWord(uint32_t value = 0) : OPTION_DATA_STRUCTURE(ODS_TYPE_DWORD), value_(value) {
        length_ = 4;
    }

    int read(OptionFileHandle *file, bool scrambled) override;
    int write(OptionFileHandle *file, bool scrambled) const override;
    std::unique_ptr<OPTION_DATA_STRUCTURE> clone() const override;

    uint32_t value() const { return value_; }

private:
    uint32_t value_;
};

// 8-bit text stored with its terminating zero byte. The stored data must end with
// that zero; zero bytes before it are kept as stored, and the text reads up to the
// first of them.
class ODS_String : public OPTION_DATA_STRUCTURE {
public:
    // A String without text, as created before it is read; it writes as the empty text.
    ODS_String() : OPTION_DATA_STRUCTURE(ODS_TYPE_STRING) {}
    // characters are the data bytes before the terminating zero.
    explicit ODS_String(std::string characters);

    int read(OptionFileHandle *file, bool scrambled) override;
    int write(OptionFileHandle *file, bool scrambled) const override;
    std::unique_ptr<OPTION_DATA_STRUCTURE> clone() const override;

    // The text up to its first zero byte.
    std::string text() const;
    // Every data byte before the terminating zero.
    const std::string &characters() const { return characters_; }

private:
    std::string characters_;
};

// The value a type code read from a file stands for: 1 to 5 their classes (without
// data, false, 0), every other code an OPTION_DATA_STRUCTURE of type 0.
std::unique_ptr<OPTION_DATA_STRUCTURE> createValue(uint32_t code);
// A copy of value by its type code; null for a code above 5.
std::unique_ptr<OPTION_DATA_STRUCTURE> cloneValue(const OPTION_DATA_STRUCTURE &value);

}  // namespace korvex::config
