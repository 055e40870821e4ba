/*
 * Deletes the extracted installer by name only while that name still leads to the file held open,
 * judged by device and inode number.
 */
#include "launcher/extractedinstaller.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvex::launcher {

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
        ours.st_dev == there.st_dev && ours.st_ino == there.st_ino) {
        unlinkat(targetFolder_, name_.c_str(), 0);
    }
    // Closed last, because an inode number cannot be reused while the file is open.
    file_.reset();
}

}  // namespace korvex::launcher
