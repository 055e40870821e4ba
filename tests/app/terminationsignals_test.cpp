#include "app/terminationsignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <csignal>

namespace korvex::app {
namespace {

// The event loop that a signal should end; it gives up by itself should the signal not arrive.
int loopEndedBy(int signalNumber) {
    int argc = 1;
    char name[] = "terminationsignals_test";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    TerminationSignals endingSignals;
    QTimer::singleShot(0, [signalNumber] { std::raise(signalNumber); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(-1); });
    return QCoreApplication::exec();
}

TEST(TerminationSignals, EachEndsTheEventLoopWithItsOwnExitCode) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        EXPECT_EQ(loopEndedBy(signalNumber), 128 + signalNumber);
    }
}

TEST(TerminationSignals, ASignalBeforeTheLoopIsNotLost) {
    int argc = 1;
    char name[] = "terminationsignals_test";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    TerminationSignals endingSignals;
    EXPECT_FALSE(endingSignals.requested());
    std::raise(SIGTERM);
    EXPECT_TRUE(endingSignals.requested());
    EXPECT_EQ(endingSignals.exitCode(), 128 + SIGTERM);
}

TEST(TerminationSignals, AfterTheRunTheSignalsEndTheProcessAgain) {
    {
        int argc = 1;
        char name[] = "terminationsignals_test";
        char *argv[] = {name, nullptr};
        QCoreApplication application(argc, argv);
        const TerminationSignals endingSignals;
    }
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        ASSERT_EQ(sigaction(signalNumber, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << signalNumber;
    }
}

}  // namespace
}  // namespace korvex::app
