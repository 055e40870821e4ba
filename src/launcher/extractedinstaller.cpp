#include "launcher/extractedinstaller.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvex::launcher {

namespace {

bool looksLikeOurs(const struct stat &status) {
    const mode_t permissions = status.st_mode & 07777;
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() && status.st_nlink == 1 &&
           (permissions == kInstallerModeWhileWritten || permissions == kInstallerModeWhenWritten);
}

bool sameFile(const struct stat &one, const struct stat &other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

bool removeLeftoverInstaller(int targetFolder, const std::string &name) {
    struct stat there {};
    if (fstatat(targetFolder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT;
    }
    if (!looksLikeOurs(there)) {
        return false;
    }
    // Looked at again through a descriptor, so that what is deleted is what was
    // judged, not something renamed into its place in between.
    const platform::UniqueFd file(
        openat(targetFolder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!file.valid() || fstat(file.get(), &opened) != 0 || !looksLikeOurs(opened) ||
        !sameFile(opened, there)) {
        return false;
    }
    // A launcher that still runs, or its installer, holds the file's lock: then it
    // is no leftover.
    if (flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        return false;
    }
    return unlinkat(targetFolder, name.c_str(), 0) == 0;
}

ExtractedInstaller::ExtractedInstaller(int targetFolder, std::string name, platform::UniqueFd file)
    : targetFolder_(targetFolder), name_(std::move(name)), file_(std::move(file)) {}

void ExtractedInstaller::remove() {
    if (!file_.valid()) {
        return;
    }
    struct stat ours {};
    struct stat there {};
    if (fstat(file_.get(), &ours) == 0 &&
        fstatat(targetFolder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(ours, there)) {
        unlinkat(targetFolder_, name_.c_str(), 0);
    }
    file_.reset();
}

}  // namespace korvex::launcher
