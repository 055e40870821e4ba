#pragma once

#include <signal.h>

namespace korvex::launcher {

// The signals that end a launcher run early (Ctrl-C, a hang-up, `kill`). While an
// object of this class lives they are held back, together with SIGCHLD, so that the
// launcher notices them where it can still clean up: between the cabinet's writes
// and while it waits for the installer. A signal the launcher was started with
// ignored (a hang-up under nohup) stays ignored.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // Gives a child about to run the installer the signal mask and SIGCHLD action
    // the launcher was started with.
    void restoreForChild() const;
    // The set waited for: the termination signals and SIGCHLD.
    const sigset_t &waitedFor() const { return held_; }

    // Ends the process by `signal` with its default action, as if it had never been
    // held back, so that whoever started the launcher sees how it ended.
    [[noreturn]] void endBy(int signal) const;

private:
    sigset_t held_;
    sigset_t original_;
    struct sigaction originalChild_ {};
};

// A termination signal held back and not yet taken, or 0.
int pendingTermination();

}  // namespace korvex::launcher
