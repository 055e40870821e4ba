#include "launcher/terminationsignals.h"

#include <unistd.h>

#include <cstdlib>

namespace korvex::launcher {

namespace {

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

TerminationSignals::TerminationSignals() {
    sigemptyset(&held_);
    for (const int signal : kTerminationSignals) {
        // Held back, an ignored signal would be taken instead of dropped.
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            sigaddset(&held_, signal);
        }
    }
    sigaddset(&held_, SIGCHLD);
    // An ignored SIGCHLD, inherited from whoever started us, would reap the
    // installer behind our back; its default action keeps it ours to wait for.
    struct sigaction childDefault {};
    childDefault.sa_handler = SIG_DFL;
    sigemptyset(&childDefault.sa_mask);
    sigaction(SIGCHLD, &childDefault, &originalChild_);
    sigprocmask(SIG_BLOCK, &held_, &original_);
}

TerminationSignals::~TerminationSignals() {
    sigprocmask(SIG_SETMASK, &original_, nullptr);
    sigaction(SIGCHLD, &originalChild_, nullptr);
}

void TerminationSignals::restoreForChild() const {
    sigaction(SIGCHLD, &originalChild_, nullptr);
    sigprocmask(SIG_SETMASK, &original_, nullptr);
}

void TerminationSignals::endBy(int signal) const {
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signal, &defaultAction, nullptr);
    // Taken by sigwaitinfo already, or still pending: either way it is there once
    // the mask lets it through.
    kill(getpid(), signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    // Only when the signal cannot end us (the caller's mask is not ours to guess).
    std::_Exit(128 + signal);
}

int pendingTermination() {
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) != 0) {
        return 0;
    }
    for (const int signal : kTerminationSignals) {
        if (sigismember(&pending, signal) == 1) {
            return signal;
        }
    }
    return 0;
}

}  // namespace korvex::launcher
