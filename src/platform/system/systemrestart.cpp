#include "platform/system/systemrestart.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern char **environ;

namespace korvex::platform {

void restartSystem() {
    char program[] = "systemctl";
    char verb[] = "reboot";
    char *const arguments[] = {program, verb, nullptr};
    pid_t child = 0;
    const int error = ::posix_spawnp(&child, program, nullptr, nullptr, arguments, environ);
    if (error != 0) {
        std::fprintf(stderr, "cannot restart the system: systemctl: %s\n", std::strerror(error));
        return;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cannot restart the system: systemctl reboot was refused\n");
    }
}

}  // namespace korvex::platform
