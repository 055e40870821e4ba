#include "coinstaller/launchlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace korvex::coinstaller {

LaunchLock::LaunchLock(const std::string &hivePath) {
    const std::string path = hivePath + ".launch.lock";
    // Without following a link or blocking on a FIFO planted there; only a regular
    // file serves as the lock.
    platform::UniqueFd file(
        open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    struct stat status {};
    if (!file.valid() || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        std::printf("dunmark: cannot use the lock %s; the launch sequence is left for later\n",
                    path.c_str());
        return;
    }
    while (flock(file.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            std::printf("dunmark: cannot lock %s; the launch sequence is left for later\n",
                        path.c_str());
            return;
        }
    }
    file_ = std::move(file);
}

}  // namespace korvex::coinstaller
