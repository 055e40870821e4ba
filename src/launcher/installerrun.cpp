#include "launcher/installerrun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char **environ;

namespace korvex::launcher {

namespace {

// The installer's file, as the descriptor the installer is run from.
constexpr int kInstallerDescriptor = 3;

[[noreturn]] void execInstaller(int installer, char **arguments,
                                const TerminationSignals &signals) {
    signals.restoreForChild();
    // Executed from the descriptor it was written through, so a file swapped in
    // under its name meanwhile never runs. The descriptor stays open across exec
    // because an installer that is a script is read back through it; every other
    // descriptor of ours is closed.
    if (installer == kInstallerDescriptor) {
        fcntl(installer, F_SETFD, 0);
    } else if (dup2(installer, kInstallerDescriptor) < 0) {
        _exit(127);
    }
    close_range(kInstallerDescriptor + 1, ~0U, 0);
    fexecve(kInstallerDescriptor, arguments, environ);
    _exit(127);
}

// Sent by a process (kill, systemctl), not by the kernel on a terminal's behalf.
bool sentByProcess(const siginfo_t &info) {
    return info.si_code <= 0;
}

}  // namespace

size_t joinedLength(const std::vector<std::string> &words) {
    size_t length = words.empty() ? 0 : words.size() - 1;
    for (const std::string &word : words) {
        length += word.size();
    }
    return length;
}

InstallerRun runInstaller(const ExtractedInstaller &installer, const std::string &path,
                          const std::vector<std::string> &words, const TerminationSignals &signals,
                          const std::function<void()> &terminated) {
    std::vector<char *> arguments;
    arguments.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &word : words) {
        arguments.push_back(const_cast<char *>(word.c_str()));
    }
    arguments.push_back(nullptr);

    InstallerRun run;
    const pid_t process = fork();
    if (process < 0) {
        return run;
    }
    if (process == 0) {
        execInstaller(installer.descriptor(), arguments.data(), signals);
    }
    int status = 0;
    for (;;) {
        siginfo_t info{};
        const int signal = sigwaitinfo(&signals.waitedFor(), &info);
        if (signal < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (signal == SIGCHLD) {
            const pid_t ended = waitpid(process, &status, WNOHANG);
            if (ended == process || (ended < 0 && errno == ECHILD)) {
                break;
            }
            continue;
        }
        if (run.termination != 0) {
            break;  // asked twice: stop waiting, the installer is on its own
        }
        run.termination = signal;
        terminated();
        if (sentByProcess(info)) {
            kill(process, signal);
        }
    }
    run.started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    return run;
}

}  // namespace korvex::launcher
