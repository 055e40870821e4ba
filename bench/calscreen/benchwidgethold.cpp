// Measures on the real calibration screen, over the device model and the emulator, how long
// a finger must rest on a target until lifting it accepts the target: from the touch-down
// the emulator reports, and from the moment the screen's 50 ms poll first reads it. Prints
// every hold and the figures against the intended 470 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "benchsupport.h"
#include "calscreen/calibrationwidget.h"
#include "calscreen/imageshrinker.h"
#include "holdfigures.h"
#include "screenmodel.h"

using korvex::calscreen::calibrationWidget;

namespace {

constexpr int runs = 3;
constexpr int targetsPerRun = 4;
constexpr double intendedHold = 470.0;

struct Hold {
    double fromTouchDown = 0.0;
    double fromFirstRead = 0.0;
};

// Presses the screen's only controller, waits with a 1 ms probe until the target is fully
// shrunk, lifts and lets the poll take the target.
Hold measureOneHold(QApplication &application, calibrationWidget &screen,
                    korvex::test::EmulatorProcess &emulator) {
    Hold hold;
    double firstRead = -1.0;
    bool lifted = false;
    const korvex::calscreen::CalibrationSession &session = screen.session();
    const korvex::calscreen::imageShrinker *shrinker =
        screen.findChild<korvex::calscreen::imageShrinker *>("target");
    const int target = session.targetIndex();
    QElapsedTimer clock;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (firstRead < 0.0 && shrinker->isShrinking()) {
            firstRead = elapsed;
        }
        if (!lifted && shrinker->isFullyShrunk()) {
            hold.fromTouchDown = elapsed;
            hold.fromFirstRead = elapsed - firstRead;
            lifted = emulator.release(0);
        }
        if (session.targetIndex() != target || session.isFinished()) {
            application.quit();
        }
    });
    clock.start();
    emulator.press(0, 1000 + 500 * target, 1000);
    probe.start(1);
    application.exec();
    return hold;
}

}  // namespace

int main(int argc, char **argv) {
    korvex::bench::useThisBuildsEmulator();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    korvex::test::ScreenModel world("{}");
    if (!world.error().empty()) {
        std::fprintf(stderr, "no device model: %s\n", world.error().c_str());
        return 1;
    }
    std::vector<double> fromTouchDown;
    std::vector<double> fromFirstRead;
    for (int run = 1; run <= runs; ++run) {
        calibrationWidget screen(nullptr, &world.model());
        screen.resize(1000, 800);
        screen.setPointCount(targetsPerRun);
        screen.setVerificationEnabled(false);
        screen.show();
        for (int target = 0; target < targetsPerRun; ++target) {
            const Hold hold = measureOneHold(application, screen, world.emulator());
            std::printf(
                "run %d target %d: accepted %6.1f ms after touch-down, %6.1f ms after "
                "the first poll read it\n",
                run, target + 1, hold.fromTouchDown, hold.fromFirstRead);
            fromTouchDown.push_back(hold.fromTouchDown);
            fromFirstRead.push_back(hold.fromFirstRead);
        }
    }
    korvex::bench::reportFigures("from touch-down", fromTouchDown, intendedHold);
    korvex::bench::reportFigures("from first poll read", fromFirstRead, intendedHold);
    return 0;
}
