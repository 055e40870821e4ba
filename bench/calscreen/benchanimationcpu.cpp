// The calibration screen's CPU use while its targets animate: a finger held on each target
// through the emulator until the target is taken, again and again, on the real screen over the
// device model. Prints the share of one core the screen's process used over that time (the
// emulator runs in its own process and is not counted).
// Usage: bench-animation-cpu [TARGETS]
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "benchsupport.h"
#include "calscreen/calibrationwidget.h"
#include "screenmodel.h"

using korvex::calscreen::calibrationWidget;

namespace {

constexpr int kPointCount = 4;
// Long enough for the 470 ms shrink and one 50 ms poll to read the finger first.
constexpr int kHoldMs = 600;
constexpr int kCheckMs = 20;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Holds targets one after another, building a new screen whenever one finishes, until
// `targets` were taken; the application's event loop does the rest.
class HoldLoop {
public:
    HoldLoop(QApplication &application, korvex::test::ScreenModel &world, int targets)
        : application_(application), world_(world), targetsLeft_(targets) {
        check_.setInterval(kCheckMs);
        QObject::connect(&check_, &QTimer::timeout, [this] { checkTarget(); });
    }

    void start() {
        buildScreen();
        press();
        check_.start();
    }

private:
    void buildScreen() {
        screen_ = std::make_unique<calibrationWidget>(nullptr, &world_.model());
        screen_->resize(1000, 800);
        screen_->setPointCount(kPointCount);
        screen_->setVerificationEnabled(false);
        screen_->show();
    }

    void press() {
        target_ = screen_->session().targetIndex();
        world_.emulator().press(0, 1000 + 500 * target_, 1000);
        QTimer::singleShot(kHoldMs, [this] { world_.emulator().release(0); });
    }

    void checkTarget() {
        if (screen_->session().targetIndex() == target_ && !screen_->session().isFinished()) {
            return;
        }
        if (--targetsLeft_ == 0) {
            check_.stop();
            application_.quit();
            return;
        }
        if (screen_->session().isFinished()) {
            buildScreen();
        }
        press();
    }

    QApplication &application_;
    korvex::test::ScreenModel &world_;
    int targetsLeft_;
    int target_ = 0;
    std::unique_ptr<calibrationWidget> screen_;
    QTimer check_;
};

}  // namespace

int main(int argc, char **argv) {
    korvex::bench::useThisBuildsEmulator();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    // Each finished screen closes its window; the next one follows.
    QApplication::setQuitOnLastWindowClosed(false);
    const int targets = argc > 1 ? std::max(1, std::atoi(argv[1])) : 16;
    korvex::test::ScreenModel world("{}");
    if (!world.error().empty()) {
        std::fprintf(stderr, "no device model: %s\n", world.error().c_str());
        return 1;
    }
    HoldLoop loop(application, world, targets);
    QElapsedTimer wall;
    const double cpuBefore = cpuSeconds();
    wall.start();
    loop.start();
    QApplication::exec();
    const double wallSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    std::printf("targets held:        %d (%d ms each, %d per screen)\n", targets, kHoldMs,
                kPointCount);
    std::printf("wall time:           %.2f s\n", wallSeconds);
    std::printf("CPU time:            %.2f s\n", cpu);
    std::printf("share of one core:   %.1f %% (aim < 10 %%)\n", 100.0 * cpu / wallSeconds);
    return 0;
}
