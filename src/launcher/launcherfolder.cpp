/*
 * Asks the kernel which file is running and cuts that path at its last slash.
 */
#include "launcher/launcherfolder.h"

#include <unistd.h>

#include <vector>

namespace korvex::launcher {

std::string launcherFolder() {
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts without notice, so a result that fills the buffer may be incomplete and counts
    // as a failure.
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) {
        return {};
    }
    const std::string executable(path.data(), static_cast<size_t>(length));
    const size_t slash = executable.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return slash == 0 ? std::string("/") : executable.substr(0, slash);
}

}  // namespace korvex::launcher
