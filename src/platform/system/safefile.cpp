#include "platform/system/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvex::platform {

namespace {

// The folder is shared with other users, so whatever stands at the path may have
// been planted: only a plain file of ours that no other name reaches is written.
bool isOurPlainFile(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return false;
    }
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_nlink == 1;
}

int openDescriptor(const std::string &path, LogOpenMode mode) {
    const int common =
        O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (mode == LogOpenMode::Append ? O_APPEND : 0);
    // The file may vanish between the two opens; try again a few times before
    // giving up rather than racing forever with someone who keeps removing it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(path.c_str(), common | O_CREAT | O_EXCL, 0644);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
        // Non-blocking, so that a planted FIFO without a reader cannot stall us.
        fd = ::open(path.c_str(), common | O_NONBLOCK);
        if (fd >= 0) {
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
                ::close(fd);
                return -1;
            }
            return fd;
        }
        if (errno != ENOENT) {
            return -1;
        }
    }
    return -1;
}

}  // namespace

std::FILE *openLogFileSafely(const std::string &path, LogOpenMode mode) {
    const int fd = openDescriptor(path, mode);
    if (fd < 0) {
        return nullptr;
    }
    if (!isOurPlainFile(fd) || (mode == LogOpenMode::Truncate && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE *file = ::fdopen(fd, mode == LogOpenMode::Append ? "a" : "w");
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
}

}  // namespace korvex::platform
