// How long `velmora` without arguments takes to open the control panel against the demo
// scenario, compared with the one-shot `velmora -v 0` run from start to exit. Both run in
// turn from one prepared folder on a private Xvfb with two monitors, whose display number
// is the first free one of KORVEX_X_DISPLAYS (FIRST-LAST, 161-199 unless set); the panel
// counts as open when its window is mapped.
// Usage: bench-panel-startup [RUNS] [--no-configuration]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "benchsupport.h"
#include "support/emulatorprocess.h"

// Xlib's macros clash with Qt's names: after every Qt header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int kPanelWaitMs = 20000;
constexpr int kFirstDisplay = 161;
constexpr int kLastDisplay = 199;

// Runs a tool to its end without its output; true when it exited with 0.
bool quietly(const QString &program, const QStringList &arguments) {
    QProcess tool;
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, arguments);
    // waitForFinished is false both when the tool could not be started and when it takes longer
    // than 5 seconds, so a missing tool counts as a failure.
    return tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// The display numbers of KORVEX_X_DISPLAYS, "FIRST-LAST"; false when it is set but is no
// such range.
bool displayRange(int &first, int &last) {
    first = kFirstDisplay;
    last = kLastDisplay;
    const QString range = qEnvironmentVariable("KORVEX_X_DISPLAYS");
    if (range.isEmpty()) {
        return true;
    }
    const QStringList ends = range.split('-');
    bool firstValid = false;
    bool lastValid = false;
    if (ends.size() == 2) {
        first = ends[0].toInt(&firstValid);
        last = ends[1].toInt(&lastValid);
    }
    return firstValid && lastValid && first >= 0 && first <= last;
}

// A private X server with two 1920 x 1080 monitors on the first free display number of the
// range.
class PrivateX {
public:
    PrivateX(int first, int last) {
        for (int number = first; number <= last && display_.isEmpty(); ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
                continue;
            }
            const QString name = QStringLiteral(":%1").arg(number);
            server_.start("Xvfb",
                          {name, "-screen", "0", "3840x1080x24", "-nolisten", "tcp", "-noreset"});
            if (!server_.waitForStarted(5000)) {
                return;
            }
            for (int attempt = 0; attempt < 100; ++attempt) {
                if (quietly("xrandr", {"-display", name, "-q"})) {
                    display_ = name;
                    break;
                }
                QThread::msleep(50);
            }
        }
        if (display_.isEmpty()) {
            return;
        }
        quietly("xrandr", {"-display", display_, "--setmonitor", "DISPLAY1",
                           "1920/508x1080/286+0+0", "screen"});
        quietly("xrandr", {"-display", display_, "--setmonitor", "DISPLAY2",
                           "1920/508x1080/286+1920+0", "none"});
    }
    ~PrivateX() {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    PrivateX(const PrivateX &) = delete;
    PrivateX &operator=(const PrivateX &) = delete;

    const QString &display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

// Watches the root window for top-level windows being mapped.
class MapWatch {
public:
    explicit MapWatch(const QString &display)
        : connection_(XOpenDisplay(display.toLocal8Bit().constData())) {
        if (connection_ != nullptr) {
            // Substructure events on the root report the mapping of its direct children, which is
            // what a program's top-level windows are while no window manager reparents them.
            XSelectInput(connection_, DefaultRootWindow(connection_), SubstructureNotifyMask);
            // Waits until the server has processed the selection and discards events already
            // queued, so a program started afterwards is watched from its first window.
            XSync(connection_, True);
        }
    }
    ~MapWatch() {
        if (connection_ != nullptr) {
            XCloseDisplay(connection_);
        }
    }
    MapWatch(const MapWatch &) = delete;
    MapWatch &operator=(const MapWatch &) = delete;

    bool valid() const { return connection_ != nullptr; }

    // Waits until a window whose title holds the text is mapped; false after the limit.
    bool waitForWindow(const char *title, const QElapsedTimer &since, int limitMs) {
        // The limit counts from the caller's timer, started just before the program, not from this
        // call.
        while (since.elapsed() < limitMs) {
            // XNextEvent blocks on an empty queue, so it is called only while events are pending;
            // otherwise the time limit could not be checked.
            while (XPending(connection_) > 0) {
                XEvent event;
                XNextEvent(connection_, &event);
                // The title is read when the map event is handled. Other windows the program maps
                // are passed over.
                if (event.type == MapNotify && titled(event.xmap.window, title)) {
                    return true;
                }
            }
            // Short enough that polling adds only about half a millisecond to the measured time.
            QThread::usleep(500);
        }
        return false;
    }

private:
    // XFetchName allocates the name, so it is released with XFree whether or not the text matched.
    bool titled(Window window, const char *title) {
        char *name = nullptr;
        const bool found = XFetchName(connection_, window, &name) != 0 && name != nullptr &&
                           std::strstr(name, title) != nullptr;
        if (name != nullptr) {
            XFree(name);
        }
        return found;
    }

    Display *connection_;
};

// One opening of the panel: the time until its window is mapped, or a failure.
korvex::bench::RunFigures openPanel(const QString &display, const QProcessEnvironment &environment,
                                    const QString &folder) {
    korvex::bench::RunFigures figures;
    MapWatch watch(display);
    QProcess velmora;
    velmora.setProcessEnvironment(environment);
    velmora.setWorkingDirectory(folder);
    velmora.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    velmora.start(KORVEX_VELMORA_PROGRAM, {});
    figures.succeeded =
        watch.valid() && watch.waitForWindow("KORVEX Control Panel", timer, kPanelWaitMs);
    figures.wallMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    velmora.terminate();
    velmora.waitForFinished(5000);
    return figures;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const korvex::bench::Configuration configuration =
        korvex::bench::configurationFromArguments(argc, argv);
    int firstDisplay = 0;
    int lastDisplay = 0;
    if (!displayRange(firstDisplay, lastDisplay)) {
        std::fprintf(stderr, "bench-panel-startup: KORVEX_X_DISPLAYS is not FIRST-LAST\n");
        return 2;
    }

    korvex::bench::useThisBuildsEmulator();
    QTemporaryDir folder;
    setenv("TMPDIR", folder.path().toLocal8Bit().constData(), 1);
    const QString runFolder = folder.filePath("run");
    if (!korvex::bench::prepareRunFolder(runFolder, configuration)) {
        std::fprintf(stderr, "bench-panel-startup: cannot prepare %s\n", qPrintable(runFolder));
        return 1;
    }
    const PrivateX x(firstDisplay, lastDisplay);
    if (x.display().isEmpty()) {
        std::fprintf(stderr,
                     "bench-panel-startup: cannot start Xvfb with two monitors on :%d to :%d\n",
                     firstDisplay, lastDisplay);
        return 1;
    }
    const auto emulator = korvex::test::EmulatorProcess::fromFile("demo.json");
    if (!emulator->isRunning()) {
        std::fprintf(stderr, "bench-panel-startup: %s\n", emulator->error().c_str());
        return 1;
    }
    QProcessEnvironment environment = korvex::bench::quietProgramEnvironment(folder.path());
    environment.insert("DISPLAY", x.display());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("WAYLAND_DISPLAY");

    // A warm-up of each, then the two in turn.
    korvex::bench::runProgram(KORVEX_VELMORA_PROGRAM, {"-v", "0"}, environment, runFolder);
    openPanel(x.display(), environment, runFolder);
    korvex::bench::ProgramRuns oneShot;
    korvex::bench::ProgramRuns panel;
    for (int run = 0; run < runs; ++run) {
        oneShot.add(
            korvex::bench::runProgram(KORVEX_VELMORA_PROGRAM, {"-v", "0"}, environment, runFolder));
        panel.add(openPanel(x.display(), environment, runFolder));
    }
    const korvex::bench::Spread ratio = korvex::bench::pairedRatio(panel.wallMs, oneShot.wallMs);

    std::printf("condition: %s\n", korvex::bench::conditionOf(configuration));
    std::printf("runs each, in turn: %d on %s; medians, (smallest to largest)\n", runs,
                qPrintable(x.display()));
    korvex::bench::printRuns("velmora -v 0 to its exit:", oneShot);
    korvex::bench::printRuns("velmora to the panel's window:", panel, false);
    std::printf("%-38s %8.2f (%.2f to %.2f; aim < 1.3)\n",
                "ratio panel / one-shot, run by run:", ratio.median, ratio.minimum, ratio.maximum);
    return 0;
}
