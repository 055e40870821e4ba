#include "platform/devicetree/deauthorizationrecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/system/regularfile.h"
#include "platform/system/uniquefd.h"

namespace korvex::platform {

namespace {

std::string systemError(const std::string &what, int error) {
    return what + ": " + std::strerror(error);
}

// One line per removed device; far more than any machine's devices fill.
constexpr size_t kMaxRecordBytes = 256 * 1024;

// Only a small regular file of ours (or root's) that nobody else can write is trusted.
bool trustworthy(int fd, const std::string &path, std::string &error) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = systemError(path, errno);
        return false;
    }
    // Root's or ours only: the folder's owner is not trusted here, since root acts on it.
    if (checkSharedFile(status, kMaxRecordBytes) != 0 ||
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = path + " is not a private file of this user; it is not used";
        return false;
    }
    return true;
}

bool writeAll(int fd, const std::string &text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<size_t>(count);
    }
    return true;
}

UniqueFd openForWriting(const std::string &path, int flags, std::string &error) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // Without blocking: a FIFO planted there must not hang a removal halfway.
    UniqueFd fd(::open(path.c_str(),
                       O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | flags, 0600));
    if (!fd.valid()) {
        error = systemError("cannot write " + path, errno);
        return fd;
    }
    if (!trustworthy(fd.get(), path, error)) {
        fd.reset();
    }
    return fd;
}

}  // namespace

bool DeauthorizationRecord::add(const std::string &entry, std::string &error) const {
    const UniqueFd fd = openForWriting(path_, O_APPEND, error);
    if (!fd.valid()) {
        return false;
    }
    if (!writeAll(fd.get(), entry + "\n") || ::fsync(fd.get()) != 0) {
        error = systemError("cannot write " + path_, errno);
        return false;
    }
    return true;
}

bool DeauthorizationRecord::read(std::vector<std::string> &entries, std::string &error) const {
    const UniqueFd fd(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) {
        if (errno == ENOENT) {
            return true;
        }
        error = systemError("cannot read " + path_, errno);
        return false;
    }
    if (!trustworthy(fd.get(), path_, error)) {
        return false;
    }
    std::string text;
    const int readError = readWholeFile(fd.get(), kMaxRecordBytes, text);
    if (readError != 0) {
        error = systemError("cannot read " + path_, readError);
        return false;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            entries.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

bool DeauthorizationRecord::replace(const std::vector<std::string> &entries,
                                    std::string &error) const {
    if (entries.empty()) {
        if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
            error = systemError("cannot remove " + path_, errno);
            return false;
        }
        return true;
    }
    // Truncated only once it is known to be ours.
    const UniqueFd fd = openForWriting(path_, 0, error);
    if (!fd.valid()) {
        return false;
    }
    std::string text;
    for (const std::string &entry : entries) {
        text += entry + "\n";
    }
    if (::ftruncate(fd.get(), 0) != 0 || !writeAll(fd.get(), text)) {
        error = systemError("cannot write " + path_, errno);
        return false;
    }
    return true;
}

}  // namespace korvex::platform
