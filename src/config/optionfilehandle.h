#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace korvex::config {

// The file handle the value classes read from and write to. A reading handle knows
// how many bytes are left, so that every length taken from the file can be checked
// before anything is allocated or read.
class OptionFileHandle {
public:
    // Null when the path is not a regular file that can be opened for reading.
    static std::unique_ptr<OptionFileHandle> openForReading(const std::string &path);
    // Creates or truncates the file; null when it cannot be opened.
    static std::unique_ptr<OptionFileHandle> openForWriting(const std::string &path);
    // Reads the caller's bytes, which must outlive the handle.
    static std::unique_ptr<OptionFileHandle> overBytes(const uint8_t *data, size_t size);

    ~OptionFileHandle();
    OptionFileHandle(const OptionFileHandle &) = delete;
    OptionFileHandle &operator=(const OptionFileHandle &) = delete;

    // Reads exactly count bytes; false, with nothing consumed, when fewer are left.
    bool read(void *into, size_t count);
    bool write(const void *bytes, size_t count);
    // The file's integers are unsigned 32-bit little-endian.
    bool readU32(uint32_t &value);
    bool writeU32(uint32_t value);
    // Passes over count bytes; false, with nothing consumed, when fewer are left.
    bool skip(uint64_t count);
    uint64_t remaining() const { return remaining_; }
    // Flushes and closes; false when any write or the flush failed.
    bool close();

private:
    OptionFileHandle(std::FILE *file, uint64_t readable) : file_(file), remaining_(readable) {}

    std::FILE *file_;
    uint64_t remaining_;
    bool failed_ = false;
};

}  // namespace korvex::config
