/*
 * Reads, writes and copies typed configuration values in a binary layout of type code, length and
 * data. The caller reads the type code, has createValue make the matching object and lets that
 * object's read take the length and data; write puts out all three parts. Byte buffers and numbers
 * each have a shared reader that checks the stored length before it touches the data. Results are
 * built in local variables first, so a failed read leaves the object's old value in place.
 * Scrambling uses the same function in both directions and covers the data bytes alone.
 */
#include "config/optiondatastructure.h"

#include <cstring>
#include <utility>

#include "config/scramble.h"

namespace korvex::config {

namespace {

// A Bool or DWord field never takes more than the 32-bit value can hold.
constexpr uint32_t kLargestNumberLength = 4;

// The read shared by the classes whose data is a buffer: the length is checked against
// what is left of the file before the buffer is allocated.
template <typename Buffer>
bool readBuffer(OptionFileHandle *file, bool scrambled, uint32_t &length, Buffer &buffer) {
    uint32_t stored = 0;
    if (file == nullptr || !file->readU32(stored) || stored > file->remaining()) {
        return false;
    }
    // Filled apart from the caller's buffer, which is replaced only after the whole read has
    // succeeded.
    Buffer data(stored, 0);
    if (!file->read(data.data(), data.size())) {
        return false;
    }
    if (scrambled) {
        scrambleField(reinterpret_cast<uint8_t *>(data.data()), data.size());
    }
    buffer = std::move(data);
    length = stored;
    return true;
}

// The read shared by Bool and DWord: up to four bytes into the little-endian value,
// lowest byte first; bytes not stored keep what the value held.
bool readNumber(OptionFileHandle *file, bool scrambled, uint8_t (&field)[kLargestNumberLength]) {
    uint32_t stored = 0;
    if (file == nullptr || !file->readU32(stored) || stored > kLargestNumberLength) {
        return false;
    }
    // The length check above keeps the stored bytes within this array. A stored length of 0 is
    // accepted and changes nothing.
    uint8_t data[kLargestNumberLength] = {};
    if (!file->read(data, stored)) {
        return false;
    }
    if (scrambled) {
        scrambleField(data, stored);
    }
    std::memcpy(field, data, stored);
    return true;
}

// The file must not be null here; the callers test it before they write the header.
bool writeData(OptionFileHandle *file, bool scrambled, const uint8_t *data, size_t length) {
    if (!scrambled) {
        return file->write(data, length);
    }
    // Scrambling works in place, so it is done on a copy; the value being written must keep its
    // plain bytes.
    std::vector<uint8_t> scrambledData(data, data + length);
    scrambleField(scrambledData.data(), scrambledData.size());
    return file->write(scrambledData.data(), scrambledData.size());
}

}  // namespace

int OPTION_DATA_STRUCTURE::read(OptionFileHandle *file, bool /*scrambled*/) {
    uint32_t stored = 0;
    if (file == nullptr || !file->readU32(stored)) {
        return 0;
    }
    // A value without data that still claims some is passed over whole, so that the
    // next entry is read from where it starts; the value keeps its length of 0.
    return file->skip(stored) ? 1 : 0;
}

// The type code comes first because a reader needs it to choose the class before it can read the
// length.
bool OPTION_DATA_STRUCTURE::writeHeader(OptionFileHandle *file, uint32_t length) const {
    return file->writeU32(type_) && file->writeU32(length);
}

// The length of a plain base object stays 0, so the header is the complete entry.
int OPTION_DATA_STRUCTURE::write(OptionFileHandle *file, bool /*scrambled*/) const {
    return file != nullptr && writeHeader(file, length_) ? 1 : 0;
}

// The copy constructor is protected, which rules out make_unique; a member can call it directly.
std::unique_ptr<OPTION_DATA_STRUCTURE> OPTION_DATA_STRUCTURE::clone() const {
    return std::unique_ptr<OPTION_DATA_STRUCTURE>(new OPTION_DATA_STRUCTURE(*this));
}

ODS_Unknown::ODS_Unknown(std::vector<uint8_t> bytes)
    : OPTION_DATA_STRUCTURE(ODS_TYPE_UNKNOWN), bytes_(std::move(bytes)) {
    length_ = static_cast<uint32_t>(bytes_.size());
}

// Length and bytes are replaced together or not at all.
int ODS_Unknown::read(OptionFileHandle *file, bool scrambled) {
    return readBuffer(file, scrambled, length_, bytes_) ? 1 : 0;
}

int ODS_Unknown::write(OptionFileHandle *file, bool scrambled) const {
    return file != nullptr && writeHeader(file, length_) &&
                   writeData(file, scrambled, bytes_.data(), bytes_.size())
               ? 1
               : 0;
}

std::unique_ptr<OPTION_DATA_STRUCTURE> ODS_Unknown::clone() const {
    return std::make_unique<ODS_Unknown>(*this);
}

int ODS_Bool::read(OptionFileHandle *file, bool scrambled) {
    // Starts from the present value, so a stored length of 0 keeps it.
    uint8_t field[kLargestNumberLength] = {value_, 0, 0, 0};
    if (!readNumber(file, scrambled, field)) {
        return 0;
    }
    // Bytes after the first are read but not used: the data 00 01 gives 0.
    value_ = field[0];
    return 1;
}

// One byte is written, even if the value was read from a longer entry.
int ODS_Bool::write(OptionFileHandle *file, bool scrambled) const {
    return file != nullptr && writeHeader(file, 1) && writeData(file, scrambled, &value_, 1) ? 1
                                                                                             : 0;
}

std::unique_ptr<OPTION_DATA_STRUCTURE> ODS_Bool::clone() const {
    return std::make_unique<ODS_Bool>(*this);
}

int ODS_DWord::read(OptionFileHandle *file, bool scrambled) {
    // Splits the present value so that missing high bytes survive: with 0x11223344 held and the
    // two bytes AA BB stored, the field becomes AA BB 22 11 and the result 0x1122BBAA.
    uint8_t field[kLargestNumberLength] = {
        static_cast<uint8_t>(value_), static_cast<uint8_t>(value_ >> 8),
        static_cast<uint8_t>(value_ >> 16), static_cast<uint8_t>(value_ >> 24)};
    if (!readNumber(file, scrambled, field)) {
        return 0;
    }
    value_ = static_cast<uint32_t>(field[0]) | static_cast<uint32_t>(field[1]) << 8 |
             static_cast<uint32_t>(field[2]) << 16 | static_cast<uint32_t>(field[3]) << 24;
    return 1;
}

// The bytes are taken out by shifts, lowest first, so the file looks the same whatever the byte
// order of the machine. All four are written, even after a shorter entry was read.
int ODS_DWord::write(OptionFileHandle *file, bool scrambled) const {
    const uint8_t field[kLargestNumberLength] = {
        static_cast<uint8_t>(value_), static_cast<uint8_t>(value_ >> 8),
        static_cast<uint8_t>(value_ >> 16), static_cast<uint8_t>(value_ >> 24)};
    return file != nullptr && writeHeader(file, kLargestNumberLength) &&
                   writeData(file, scrambled, field, kLargestNumberLength)
               ? 1
               : 0;
}

std::unique_ptr<OPTION_DATA_STRUCTURE> ODS_DWord::clone() const {
    return std::make_unique<ODS_DWord>(*this);
}

ODS_String::ODS_String(std::string characters)
    : OPTION_DATA_STRUCTURE(ODS_TYPE_STRING), characters_(std::move(characters)) {
    // The terminating zero is counted: "abc" has length 4.
    length_ = static_cast<uint32_t>(characters_.size() + 1);
}

int ODS_String::read(OptionFileHandle *file, bool scrambled) {
    std::string data;
    // Kept apart from the member, so that length_ changes only once the terminating zero has been
    // checked.
    uint32_t stored = 0;
    // Without its terminating zero as the last byte the text would run past the data.
    if (!readBuffer(file, scrambled, stored, data) || data.empty() || data.back() != '\0') {
        return 0;
    }
    // The zero is held implicitly from here on; write adds it again.
    data.pop_back();
    characters_ = std::move(data);
    length_ = stored;
    return 1;
}

// The length comes from the characters, not from length_, which is still 0 in a String that was
// never read; such a String writes length 1 and a single zero byte.
int ODS_String::write(OptionFileHandle *file, bool scrambled) const {
    const std::string data = characters_ + '\0';
    return file != nullptr && writeHeader(file, static_cast<uint32_t>(data.size())) &&
                   writeData(file, scrambled, reinterpret_cast<const uint8_t *>(data.data()),
                             data.size())
               ? 1
               : 0;
}

std::unique_ptr<OPTION_DATA_STRUCTURE> ODS_String::clone() const {
    return std::make_unique<ODS_String>(*this);
}

// The characters 'a', 'b', 0, 'c' give "ab"; without a zero, find returns npos and the whole text
// is taken.
std::string ODS_String::text() const {
    return characters_.substr(0, characters_.find('\0'));
}

std::unique_ptr<OPTION_DATA_STRUCTURE> createValue(uint32_t code) {
    switch (code) {
        case ODS_TYPE_EMPTY:
            return std::make_unique<OPTION_DATA_STRUCTURE>(ODS_TYPE_EMPTY);
        case ODS_TYPE_UNKNOWN:
            return std::make_unique<ODS_Unknown>();
        case ODS_TYPE_BOOL:
            return std::make_unique<ODS_Bool>();
        case ODS_TYPE_DWORD:
            return std::make_unique<ODS_DWord>();
        case ODS_TYPE_STRING:
            return std::make_unique<ODS_String>();
        default:
            // The code itself is not kept: 9 gives an object whose type() is 0, and whose read
            // passes over the data.
            return std::make_unique<OPTION_DATA_STRUCTURE>(ODS_TYPE_END);
    }
}

// Type 0 is copied like the others. clone is virtual, so the copy has the class of the original
// and belongs to the caller.
std::unique_ptr<OPTION_DATA_STRUCTURE> cloneValue(const OPTION_DATA_STRUCTURE &value) {
    if (value.type() > ODS_TYPE_STRING) {
        return nullptr;
    }
    return value.clone();
}

}  // namespace korvex::config
