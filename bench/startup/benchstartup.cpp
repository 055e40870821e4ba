// Start-up time of `velmora -v 0` against the demo scenario compared with a bare
// Qt Widgets program. Usage: bench-startup [RUNS]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "support/emulatorprocess.h"

namespace {

struct Timing {
    double meanMs = 0;
    int failures = 0;
};

Timing timeRuns(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment, int runs) {
    Timing timing;
    qint64 totalNs = 0;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        const bool finished = process.waitForFinished(60000);
        totalNs += timer.nsecsElapsed();
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            ++timing.failures;
        }
    }
    timing.meanMs = static_cast<double>(totalNs) / runs / 1e6;
    return timing;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    // The same programs the build made, unless the caller points elsewhere.
    setenv("KORVEX_EMU", KORVEX_EMULATOR_PROGRAM, 0);
    setenv("KORVEX_SOURCE_DIR", KORVEX_SOURCE_DIR, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir folder;
    setenv("TMPDIR", folder.path().toLocal8Bit().constData(), 1);

    const auto emulator = korvex::test::EmulatorProcess::fromFile("demo.json");
    if (!emulator->isRunning()) {
        std::fprintf(stderr, "bench-startup: %s\n", emulator->error().c_str());
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KORVEX_MESSAGES_TO_STDERR", "1");
    // Qt complains on every start when it has no runtime folder of its own.
    const QString runtimeFolder = folder.filePath("xdg");
    QDir().mkpath(runtimeFolder);
    QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder);

    const Timing bare = timeRuns(KORVEX_BARE_PROGRAM, {}, environment, runs);
    const Timing velmora = timeRuns(KORVEX_VELMORA_PROGRAM, {"-v", "0"}, environment, runs);

    std::printf("runs each:                 %d\n", runs);
    std::printf("bare Qt Widgets program:   %8.2f ms mean (%d failed)\n", bare.meanMs,
                bare.failures);
    std::printf("velmora -v 0 (demo):       %8.2f ms mean (%d failed)\n", velmora.meanMs,
                velmora.failures);
    std::printf("ratio velmora / bare:      %8.2f (aim < 1.5)\n", velmora.meanMs / bare.meanMs);
    return 0;
}
