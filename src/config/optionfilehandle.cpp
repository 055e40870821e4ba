#include "config/optionfilehandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/regularfile.h"

namespace korvex::config {

namespace {
// Many times the largest configuration an installer ships; beyond it the file is no
// configuration.
constexpr size_t kLargestFile = size_t{1} << 30;
}  // namespace

std::unique_ptr<OptionFileHandle> OptionFileHandle::openForReading(const std::string &path) {
    // A FIFO planted under the name must not stall the open; only a regular file has a
    // size to check lengths against.
    platform::UniqueFd descriptor;
    struct stat status {};
    if (platform::openRegularFile(path, kLargestFile, descriptor, status) != 0) {
        return nullptr;
    }
    std::FILE *file = ::fdopen(descriptor.get(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    descriptor.release();
    return std::unique_ptr<OptionFileHandle>(
        new OptionFileHandle(file, static_cast<uint64_t>(status.st_size)));
}

std::unique_ptr<OptionFileHandle> OptionFileHandle::openForWriting(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<OptionFileHandle>(new OptionFileHandle(file, 0));
}

std::unique_ptr<OptionFileHandle> OptionFileHandle::overBytes(const uint8_t *data, size_t size) {
    if (data == nullptr && size != 0) {
        return nullptr;
    }
    // fmemopen wants a buffer even for an empty file; nothing is ever read from it then.
    static uint8_t emptyFile[1];
    void *buffer = size == 0 ? emptyFile : const_cast<uint8_t *>(data);
    std::FILE *file = ::fmemopen(buffer, size, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<OptionFileHandle>(new OptionFileHandle(file, size));
}

OptionFileHandle::~OptionFileHandle() {
    close();
}

bool OptionFileHandle::read(void *into, size_t count) {
    if (file_ == nullptr || count > remaining_) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    const size_t got = std::fread(into, 1, count, file_);
    remaining_ -= got;
    if (got != count) {
        // The file shrank under us: nothing more is to be trusted.
        remaining_ = 0;
        return false;
    }
    return true;
}

bool OptionFileHandle::write(const void *bytes, size_t count) {
    if (file_ == nullptr) {
        return false;
    }
    if (count != 0 && std::fwrite(bytes, 1, count, file_) != count) {
        failed_ = true;
    }
    return !failed_;
}

bool OptionFileHandle::readU32(uint32_t &value) {
    uint8_t bytes[4];
    if (!read(bytes, sizeof bytes)) {
        return false;
    }
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool OptionFileHandle::writeU32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return write(bytes, sizeof bytes);
}

bool OptionFileHandle::skip(uint64_t count) {
    if (file_ == nullptr || count > remaining_) {
        return false;
    }
    if (::fseeko(file_, static_cast<off_t>(count), SEEK_CUR) != 0) {
        remaining_ = 0;
        return false;
    }
    remaining_ -= count;
    return true;
}

bool OptionFileHandle::close() {
    if (file_ == nullptr) {
        return !failed_;
    }
    if (std::fclose(file_) != 0) {
        failed_ = true;
    }
    file_ = nullptr;
    remaining_ = 0;
    return !failed_;
}

}  // namespace korvex::config
