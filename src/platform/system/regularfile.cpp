#include "platform/system/regularfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace korvex::platform {

int openRegularFile(const std::string &path, std::size_t maxBytes, UniqueFd &fd,
                    struct stat &status) {
    fd = UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        return errno;
    }
    if (::fstat(fd.get(), &status) != 0) {
        const int error = errno;
        fd.reset();
        return error;
    }
    if (!S_ISREG(status.st_mode)) {
        fd.reset();
        return EINVAL;
    }
    if (static_cast<std::size_t>(status.st_size) > maxBytes) {
        fd.reset();
        return EFBIG;
    }
    return 0;
}

int checkSharedFile(const struct stat &status, std::size_t maxBytes, const struct stat *folder) {
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1) {
        return EINVAL;
    }
    const bool ours = status.st_uid == ::geteuid() || status.st_uid == 0;
    const bool folders = folder != nullptr &&
                         (status.st_uid == folder->st_uid ||
                          ((folder->st_mode & S_IWGRP) != 0 && status.st_gid == folder->st_gid));
    if (!ours && !folders) {
        return EPERM;
    }
    if (static_cast<std::size_t>(status.st_size) > maxBytes) {
        return EFBIG;
    }
    return 0;
}

int readWholeFile(int fd, std::size_t maxBytes, std::string &text) {
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) {
            return 0;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (text.size() + static_cast<std::size_t>(count) > maxBytes) {
            return EFBIG;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace korvex::platform
