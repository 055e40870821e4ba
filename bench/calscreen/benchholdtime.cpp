// Measures on the real target widget how long a finger must be held until the target is fully
// shrunk (a release then accepts it), and when "RELEASE" first shows. Prints the figures of
// several runs with their mean and standard deviation against the intended 470 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "calscreen/imageshrinker.h"
#include "holdfigures.h"

using korvex::calscreen::imageShrinker;

namespace {

constexpr int runs = 10;
constexpr double intendedHold = 470.0;
constexpr double intendedRelease = 460.0;

struct Hold {
    double releaseShown = 0.0;
    double accepted = 0.0;
};

Hold measureOneHold(QApplication &application, imageShrinker &target) {
    Hold hold;
    QElapsedTimer clock;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (hold.releaseShown == 0.0 && target.labelText() == QLatin1String("RELEASE")) {
            hold.releaseShown = elapsed;
        }
        if (target.isFullyShrunk()) {
            hold.accepted = elapsed;
            target.mouseReleaseEvent();
        }
    });
    QObject::connect(&target, &imageShrinker::targetAccepted, &application, &QApplication::quit);
    target.resetTarget();
    clock.start();
    target.mousePressEvent();
    probe.start(1);
    application.exec();
    QObject::disconnect(&target, &imageShrinker::targetAccepted, &application, nullptr);
    return hold;
}

}  // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    imageShrinker target;
    target.resize(imageShrinker::fullExtent, imageShrinker::fullExtent);
    target.show();

    std::vector<double> releaseShown;
    std::vector<double> accepted;
    for (int run = 1; run <= runs; ++run) {
        const Hold hold = measureOneHold(application, target);
        std::printf("run %2d: \"RELEASE\" after %6.1f ms, fully shrunk after %6.1f ms\n", run,
                    hold.releaseShown, hold.accepted);
        releaseShown.push_back(hold.releaseShown);
        accepted.push_back(hold.accepted);
    }
    korvex::bench::reportFigures("RELEASE shown", releaseShown, intendedRelease);
    korvex::bench::reportFigures("hold accepted", accepted, intendedHold);
    return 0;
}
