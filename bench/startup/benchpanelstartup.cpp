// How long `velmora` without arguments takes to open the control panel against the demo
// scenario, compared with the one-shot `velmora -v 0` run from start to exit. Both run on a
// private Xvfb with two monitors; the panel counts as open when its window is mapped.
// Usage: bench-panel-startup [RUNS]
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

// Measures the time from starting velmora to the mapping of its panel window, on an X server
// started just for this. PrivateX must be up before velmora is timed, since its display name goes
// into the environment of both kinds of run. For each panel run a MapWatch is connected before the
// process starts, so the map event cannot be missed. The one-shot runs use the same environment,
// which keeps the ratio comparable.
constexpr int kPanelWaitMs = 20000;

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

// A private X server with two 1920 x 1080 monitors on the first free display number.
class PrivateX {
public:
    // Leaves display_ empty when no server could be reached, which is how main learns of the
    // failure. The name is stored only once a client has connected.
    PrivateX() {
        for (int number = 161; number < 200 && display_.isEmpty(); ++number) {
            // A lock file marks a display number as taken by another X server.
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
                continue;
            }
            const QString name = QStringLiteral(":%1").arg(number);
            // The screen is 3840 wide to hold two 1920 monitors side by side. Without -noreset the
            // server would reset when its last client leaves, as happens after each xrandr call
            // and between runs.
            server_.start("Xvfb",
                          {name, "-screen", "0", "3840x1080x24", "-nolisten", "tcp", "-noreset"});
            if (!server_.waitForStarted(5000)) {
                return;
            }
            // A started process does not yet accept connections, so xrandr is retried up to 100
            // times, 50 ms apart.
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
        // Sizes are given as pixels/millimetres, then the offset: 1920 pixels over 508 mm is 96
        // dpi. The first monitor takes the output "screen"; the second has no output and begins at
        // x = 1920.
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

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    korvex::bench::useThisBuildsEmulator();
    QTemporaryDir folder;
    setenv("TMPDIR", folder.path().toLocal8Bit().constData(), 1);
    const PrivateX x;
    if (x.display().isEmpty()) {
        std::fprintf(stderr, "bench-panel-startup: cannot start Xvfb with two monitors\n");
        return 1;
    }
    const auto emulator = korvex::test::EmulatorProcess::fromFile("demo.json");
    if (!emulator->isRunning()) {
        std::fprintf(stderr, "bench-panel-startup: %s\n", emulator->error().c_str());
        return 1;
    }
    QProcessEnvironment environment = korvex::bench::quietProgramEnvironment(folder.path());
    environment.insert("DISPLAY", x.display());
    // insert replaces any inherited platform, so the panel opens on the private X server. Removing
    // WAYLAND_DISPLAY below keeps the user's Wayland session out of the runs.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("WAYLAND_DISPLAY");

    const korvex::bench::ProgramRuns oneShot =
        korvex::bench::timeProgramRuns(KORVEX_VELMORA_PROGRAM, {"-v", "0"}, environment, runs);

    std::vector<double> panelMs;
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        // A new connection for each run starts with an empty queue, so no window of the previous
        // run can be taken for this one.
        MapWatch watch(x.display());
        QProcess velmora;
        velmora.setProcessEnvironment(environment);
        velmora.setWorkingDirectory(folder.path());
        QElapsedTimer timer;
        timer.start();
        velmora.start(KORVEX_VELMORA_PROGRAM, {});
        if (watch.valid() && watch.waitForWindow("KORVEX Control Panel", timer, kPanelWaitMs)) {
            panelMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        } else {
            ++failures;
        }
        // The panel stays open by itself, so it is asked to end and waited for; an instance still
        // alive would hold the shared instance lock during the next run.
        velmora.terminate();
        velmora.waitForFinished(5000);
    }

    // Only runs that showed the window are in the list, so failed ones do not distort the median;
    // with none it is 0.
    const double panel = korvex::bench::median(panelMs);
    std::printf("runs each:                       %d\n", runs);
    std::printf("velmora -v 0 to its exit:        %8.2f ms median (%d failed)\n",
                oneShot.medianMs(), oneShot.failures);
    std::printf("velmora to the panel's window:   %8.2f ms median (%d failed)\n", panel, failures);
    std::printf("ratio panel / one-shot:          %8.2f (aim < 1.5)\n", panel / oneShot.medianMs());
    return 0;
}
