// Start-up time of `velmora -v 0` against the demo scenario compared with a bare
// Qt Widgets program. Usage: bench-startup [RUNS]
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "benchsupport.h"
#include "support/emulatorprocess.h"

// Times two programs in turn under one environment, a bare Qt Widgets program and velmora with `-v
// 0`, and prints the ratio of their mean wall times. The emulator has to be running before velmora
// is timed and stays up until main returns. Run counts below 1 are raised to 1.
int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    korvex::bench::useThisBuildsEmulator();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir folder;
    // Set before the emulator is started and before the environment is copied, so that emulator
    // and timed programs share the folder.
    setenv("TMPDIR", folder.path().toLocal8Bit().constData(), 1);

    const auto emulator = korvex::test::EmulatorProcess::fromFile("demo.json");
    if (!emulator->isRunning()) {
        std::fprintf(stderr, "bench-startup: %s\n", emulator->error().c_str());
        return 1;
    }
    const QProcessEnvironment environment = korvex::bench::quietProgramEnvironment(folder.path());
    // The bare program's time is the divisor of the ratio, standing for the cost of Qt itself.
    const korvex::bench::ProgramRuns bare =
        korvex::bench::timeProgramRuns(KORVEX_BARE_PROGRAM, {}, environment, runs);
    const korvex::bench::ProgramRuns velmora =
        korvex::bench::timeProgramRuns(KORVEX_VELMORA_PROGRAM, {"-v", "0"}, environment, runs);

    std::printf("runs each:                 %d\n", runs);
    std::printf("bare Qt Widgets program:   %8.2f ms mean (%d failed)\n", bare.meanMs(),
                bare.failures);
    std::printf("velmora -v 0 (demo):       %8.2f ms mean (%d failed)\n", velmora.meanMs(),
                velmora.failures);
    std::printf("ratio velmora / bare:      %8.2f (aim < 1.5)\n", velmora.meanMs() / bare.meanMs());
    return 0;
}
