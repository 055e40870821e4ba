#pragma once

#include <QSocketNotifier>
#include <memory>

#include "platform/system/uniquefd.h"

namespace korvex::app {

// SIGTERM (logout, kill), SIGINT and SIGHUP end the run as closing its window does: the event
// loop returns and the run's windows are torn down, so a calibration or a screen cleaning gives
// the touch screens back. The handler only writes the signal's number into a pipe; the event
// loop reads it.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // Whether a signal asked the run to end, also one that came while no event loop ran, and
    // the exit code that says which one.
    bool requested();
    int exitCode() const { return 128 + signal_; }

private:
    void readSignal();
    void takePendingSignals();

    platform::UniqueFd readEnd_;
    platform::UniqueFd writeEnd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int signal_ = 0;
};

}  // namespace korvex::app
