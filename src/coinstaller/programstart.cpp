#include "coinstaller/programstart.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

extern char **environ;

namespace korvex::coinstaller {

namespace {

// What posix_spawn needs to start one program: only standard input, output and
// error are handed on, and signals the caller ignores or blocks are not.
class SpawnRequest {
public:
    SpawnRequest(const std::string &application, const std::vector<std::string> &words,
                 const std::string &workingFolder, bool ownSession)
        : application_(application) {
        arguments_.push_back(const_cast<char *>(application_.c_str()));
        for (const std::string &word : words) {
            arguments_.push_back(const_cast<char *>(word.c_str()));
        }
        arguments_.push_back(nullptr);

        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
        if (!workingFolder.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions_, workingFolder.c_str());
        }
        posix_spawnattr_init(&attributes_);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes_, &signals);
        for (const int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) {
            sigaddset(&signals, signal);
        }
        posix_spawnattr_setsigdefault(&attributes_, &signals);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (ownSession) {
            flags |= POSIX_SPAWN_SETSID;
        }
        posix_spawnattr_setflags(&attributes_, flags);
    }
    ~SpawnRequest() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnRequest(const SpawnRequest &) = delete;
    SpawnRequest &operator=(const SpawnRequest &) = delete;

    // The process ID, or -1 when the program could not be started.
    pid_t start() const {
        // Our buffered traces come first, before the program writes to the same output.
        std::fflush(stdout);
        pid_t process = -1;
        if (posix_spawn(&process, application_.c_str(), &actions_, &attributes_, arguments_.data(),
                        environ) != 0) {
            return -1;
        }
        return process;
    }

private:
    std::string application_;
    std::vector<char *> arguments_;
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// True once the process has ended (and is reaped); false while it runs.
bool hasEnded(pid_t process, int &status) {
    for (;;) {
        const pid_t result = waitpid(process, &status, WNOHANG);
        if (result == process) {
            return true;
        }
        if (result == 0) {
            return false;
        }
        if (errno != EINTR) {
            return true;  // not our child any more: nothing left to wait for
        }
    }
}

}  // namespace

int runAndWait(const std::string &application, const std::vector<std::string> &words,
               std::chrono::milliseconds pollInterval) {
    const SpawnRequest request(application, words, {}, false);
    const pid_t process = request.start();
    if (process < 0) {
        return kProgramNotStarted;
    }
    int status = 0;
    while (!hasEnded(process, status)) {
        std::this_thread::sleep_for(pollInterval);
    }
    return kProgramStarted;
}

int runDetached(const std::string &application, const std::vector<std::string> &words,
                const std::string &workingFolder) {
    const SpawnRequest request(application, words, workingFolder, true);
    // A go-between starts the program and ends at once, so the program is never
    // left behind as our unreaped child.
    std::fflush(stdout);
    const pid_t goBetween = fork();
    if (goBetween < 0) {
        return kProgramNotStarted;
    }
    if (goBetween == 0) {
        _exit(request.start() < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(goBetween, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kProgramStarted : kProgramNotStarted;
}

}  // namespace korvex::coinstaller
