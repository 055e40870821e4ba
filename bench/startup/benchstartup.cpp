// Start-up time of `velmora -v 0` against the demo scenario compared with a bare
// Qt Widgets program, the two run in turn from one prepared folder.
// Usage: bench-startup [RUNS] [--no-configuration]
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "benchsupport.h"
#include "support/emulatorprocess.h"

// Setup failures end with 1 before anything is measured. Failed runs of either program only show
// in the printed lines, and the exit code stays 0.
int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    // Without arguments there are 20 rounds; a count of 0 or below is raised to 1, so both arms
    // have at least one figure.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const korvex::bench::Configuration configuration =
        korvex::bench::configurationFromArguments(argc, argv);

    // Has to come before the emulator is started below, because it works through this process's
    // environment variables.
    korvex::bench::useThisBuildsEmulator();
    // The last argument 0 keeps a platform the caller has already chosen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir folder;
    // Replaces any inherited value, and is set before the emulator starts and before the
    // environment is copied for the runs, so both get it. The folder goes when main returns.
    setenv("TMPDIR", folder.path().toLocal8Bit().constData(), 1);
    const QString runFolder = folder.filePath("run");
    if (!korvex::bench::prepareRunFolder(runFolder, configuration)) {
        std::fprintf(stderr, "bench-startup: cannot prepare %s\n", qPrintable(runFolder));
        return 1;
    }

    const auto emulator = korvex::test::EmulatorProcess::fromFile("demo.json");
    if (!emulator->isRunning()) {
        std::fprintf(stderr, "bench-startup: %s\n", emulator->error().c_str());
        return 1;
    }
    // Copies this process's environment, so it must follow the setenv calls above.
    const QProcessEnvironment environment = korvex::bench::quietProgramEnvironment(folder.path());
    // The order of the arms fixes the indexes read below: 0 is the bare program, 1 is velmora.
    const std::vector<korvex::bench::ProgramRuns> arms = korvex::bench::alternateRuns(
        {{KORVEX_BARE_PROGRAM, {}}, {KORVEX_VELMORA_PROGRAM, {"-v", "0"}}}, environment, runFolder,
        runs);
    const korvex::bench::ProgramRuns &bare = arms[0];
    const korvex::bench::ProgramRuns &velmora = arms[1];
    const korvex::bench::Spread ratio = korvex::bench::pairedRatio(velmora.wallMs, bare.wallMs);

    std::printf("condition: %s\n", korvex::bench::conditionOf(configuration));
    std::printf("runs each, in turn: %d; medians, (smallest to largest)\n", runs);
    korvex::bench::printRuns("bare Qt Widgets program:", bare);
    korvex::bench::printRuns("velmora -v 0 (demo scenario):", velmora);
    std::printf("%-38s %8.2f (%.2f to %.2f; aim < 1.5)\n",
                "ratio velmora / bare, run by run:", ratio.median, ratio.minimum, ratio.maximum);
    return 0;
}
