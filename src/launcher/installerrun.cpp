#include "launcher/installerrun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char **environ;

namespace korvex::launcher {

bool wordsFit(const std::vector<std::string> &words) {
    size_t length = 0;
    for (const std::string &word : words) {
        length += (length == 0 ? 0 : 1) + word.size();
    }
    return length <= kMaximumWordsLength;
}

bool runInstaller(const ExtractedInstaller &installer, const std::string &path,
                  const std::vector<std::string> &words) {
    std::vector<char *> arguments;
    arguments.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &word : words) {
        arguments.push_back(const_cast<char *>(word.c_str()));
    }
    arguments.push_back(nullptr);

    const pid_t process = fork();
    if (process < 0) {
        return false;
    }
    if (process == 0) {
        // Executed from the descriptor it was written through, so a file swapped in
        // under its name meanwhile never runs. The descriptor stays open across exec
        // because an installer that is a script is read back through it.
        const int descriptor = installer.descriptor();
        fcntl(descriptor, F_SETFD, 0);
        fexecve(descriptor, arguments.data(), environ);
        _exit(127);
    }
    int status = 0;
    while (waitpid(process, &status, 0) < 0) {
        if (errno != EINTR) {
            break;
        }
    }
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace korvex::launcher
