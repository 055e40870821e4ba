#include "app/terminationsignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <array>
#include <cerrno>
#include <csignal>

namespace korvex::app {

namespace {

constexpr std::array<int, 3> kEndingSignals{SIGTERM, SIGINT, SIGHUP};

// The one place the handler may look: a descriptor, written with write(2) alone.
volatile std::sig_atomic_t signalPipe = -1;

extern "C" void noteEndingSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a request to end; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe, &byte, 1);
    errno = savedErrno;
}

void handleWith(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kEndingSignals) {
        sigaction(number, &action, nullptr);
    }
}

}  // namespace

TerminationSignals::TerminationSignals() {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe the signals keep ending the process at once, as they always did.
        return;
    }
    readEnd_ = platform::UniqueFd(ends[0]);
    writeEnd_ = platform::UniqueFd(ends[1]);
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_.get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readSignal(); });
    signalPipe = writeEnd_.get();
    handleWith(noteEndingSignal);
}

TerminationSignals::~TerminationSignals() {
    if (!writeEnd_.valid()) {
        return;
    }
    handleWith(SIG_DFL);
    signalPipe = -1;
}

bool TerminationSignals::requested() {
    takePendingSignals();
    return signal_ != 0;
}

void TerminationSignals::takePendingSignals() {
    if (!readEnd_.valid()) {
        return;
    }
    unsigned char byte = 0;
    while (::read(readEnd_.get(), &byte, 1) == 1) {
        if (signal_ == 0) {
            signal_ = byte;
        }
    }
}

void TerminationSignals::readSignal() {
    takePendingSignals();
    if (signal_ != 0) {
        // Ends every event loop, a modal prompt's too; each prompt's owner then cleans up.
        QCoreApplication::exit(exitCode());
    }
}

}  // namespace korvex::app
