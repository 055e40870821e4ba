#include "platform/system/instancelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace korvex::platform {

namespace {
// Every user's instance locks the same file, so anyone may open it.
constexpr mode_t kLockFileMode = 0644;
}  // namespace

InstanceLock::InstanceLock(std::string path) : path_(std::move(path)) {}

InstanceLock::Result InstanceLock::fail(const char *what, int error) {
    error_ = std::string(what) + " " + path_ + ": " + std::strerror(error);
    fd_.reset();
    return Result::Failed;
}

InstanceLock::Result InstanceLock::acquire() {
    // The lock file sits in a shared folder: never follow a planted link. Another user's
    // file there is opened as it is, since a sticky folder refuses O_CREAT on it; flock
    // needs no write access.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    fd_ = UniqueFd(::open(path_.c_str(), flags));
    if (!fd_.valid() && errno == ENOENT) {
        fd_ = UniqueFd(::open(path_.c_str(), flags | O_CREAT | O_EXCL, kLockFileMode));
        if (!fd_.valid() && errno == EEXIST) {
            fd_ = UniqueFd(::open(path_.c_str(), flags));
        }
    }
    if (!fd_.valid()) {
        return fail("cannot open the instance lock", errno);
    }
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0) {
        return fail("cannot examine the instance lock", errno);
    }
    if (!S_ISREG(status.st_mode)) {
        fd_.reset();
        error_ = "the instance lock " + path_ + " is not a regular file";
        return Result::Failed;
    }
    while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            fd_.reset();
            return Result::Busy;
        }
        if (errno != EINTR) {
            return fail("cannot lock the instance lock", errno);
        }
    }
    return Result::Held;
}

}  // namespace korvex::platform
