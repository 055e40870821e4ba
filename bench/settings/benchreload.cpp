// The reload of every controller's stored settings (`velmora -k`) over 16 serial and 16 USB
// controllers on the emulator: the program's wall and processor time against a bare Qt
// Widgets program and against the same start-up without the reload, with CommDlgDelay 0 and
// with its default of 500 ms, all run in turn from one prepared folder; how often one run
// opens the hive file, and revertSettings alone.
// Usage: bench-reload [RUNS] [--no-configuration]
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "model/qwdriverinterface.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/system/displays.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"
#include "support/emulatorprocess.h"

namespace {

constexpr int kControllersPerKind = 16;
const char *const kGlobalKey = "SOFTWARE\\Quillmoor\\CurrentVersion\\Global";

std::string scenario() {
    QJsonArray controllers;
    for (const char *kind : {"serial", "usb"}) {
        for (int index = 0; index < kControllersPerKind; ++index) {
            controllers.append(QJsonObject{{"kind", kind}});
        }
    }
    return QJsonDocument(QJsonObject{{"controllers", controllers}}).toJson().toStdString();
}

// True only when the key was opened or created and the value was written; a failed createKey skips
// the write.
bool setCommunicationDelay(const korvex::platform::RegistryHive &hive, uint32_t milliseconds) {
    korvex::platform::RegistryKey key;
    return hive.createKey(kGlobalKey, key) == korvex::platform::registry_error::kSuccess &&
           key.setValue("CommDlgDelay", korvex::platform::RegistryValue::dword(milliseconds)) ==
               korvex::platform::registry_error::kSuccess;
}

// Times revertSettings inside this process, so neither program start-up nor the model's
// construction is included. Nanoseconds divided by 1e6 keep the fractions of a millisecond that
// whole-millisecond timing would lose.
double medianRevertMs(korvex::model::QWDriverInterface &deviceModel, int rounds) {
    std::vector<double> durations;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        deviceModel.revertSettings();
        durations.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return korvex::bench::median(durations);
}

}  // namespace

int main(int argc, char **argv) {
    korvex::bench::useThisBuildsEmulator();
    // Has to precede the application object, which reads the variable when it is constructed; a
    // value set by the caller stays.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    // Text that is no number parses as 0 and is raised to 1, so at least one counted round always
    // runs and the medians have a value to work on.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const korvex::bench::Configuration configuration =
        korvex::bench::configurationFromArguments(argc, argv);

    QTemporaryDir folder;
    // Changed only once the folder exists, so the folder itself lies in the usual temporary
    // directory, while temporary files made later through TMPDIR land inside it and go when it is
    // removed.
    setenv("TMPDIR", folder.path().toLocal8Bit().constData(), 1);
    setenv("KORVEX_PROGRAM_FILES", folder.filePath("programs").toLocal8Bit().constData(), 1);
    const QString runFolder = folder.filePath("run");
    if (!korvex::bench::prepareRunFolder(runFolder, configuration)) {
        std::fprintf(stderr, "bench-reload: cannot prepare %s\n", qPrintable(runFolder));
        return 1;
    }
    korvex::test::EmulatorProcess emulator(scenario());
    if (!emulator.isRunning()) {
        std::fprintf(stderr, "bench-reload: %s\n", emulator.error().c_str());
        return 1;
    }
    korvex::platform::RegistryHive hive(emulator.registryPath());
    // The loop relies on the delay being 0 when a round begins, so the first round needs it
    // written here.
    if (!setCommunicationDelay(hive, 0)) {
        std::fprintf(stderr, "bench-reload: cannot write the global key\n");
        return 1;
    }

    const QProcessEnvironment environment = korvex::bench::quietProgramEnvironment(folder.path());
    // Holds the environment and the working folder fixed, so that the programs compared differ
    // only in their path and arguments.
    const auto run = [&environment, &runFolder](const QString &program,
                                                const QStringList &arguments) {
        return korvex::bench::runProgram(program, arguments, environment, runFolder);
    };
    korvex::bench::ProgramRuns bare;
    korvex::bench::ProgramRuns startUp;
    korvex::bench::ProgramRuns reload;
    korvex::bench::ProgramRuns reloadWithDelay;
    // Round 0 warms up and is not counted.
    for (int round = 0; round <= runs; ++round) {
        // The four programs run one after another within each round, so a slow spell of the
        // machine tends to hit them all and largely cancels out in the comparisons made round by
        // round.
        const korvex::bench::RunFigures bareRun = run(KORVEX_BARE_PROGRAM, {});
        const korvex::bench::RunFigures startUpRun = run(KORVEX_VELMORA_PROGRAM, {"-v", "0"});
        const korvex::bench::RunFigures reloadRun = run(KORVEX_VELMORA_PROGRAM, {"-k"});
        // The default delay applies to the next run alone. Setting it back to 0 afterwards matters
        // beyond this loop too: the next round's plain reload, the count of file opens and the
        // revertSettings timing all expect no delay.
        setCommunicationDelay(hive, 500);
        const korvex::bench::RunFigures delayedRun = run(KORVEX_VELMORA_PROGRAM, {"-k"});
        setCommunicationDelay(hive, 0);
        // All four results of a round are added together, so the same index in each list means the
        // same round; the ratio and the cost below depend on that.
        if (round > 0) {
            bare.add(bareRun);
            startUp.add(startUpRun);
            reload.add(reloadRun);
            reloadWithDelay.add(delayedRun);
        }
    }
    // A separate run after the timed ones, so that tracing its file opens slows none of the
    // figures.
    const int hiveOpens =
        korvex::bench::countFileOpens(KORVEX_VELMORA_PROGRAM, {"-k"}, environment,
                                      QString::fromStdString(emulator.registryPath()));

    korvex::platform::SocketDriverDevice driverDevice;
    std::unique_ptr<korvex::platform::Hid> hid = korvex::platform::createSystemHid();
    korvex::platform::QtDisplaySource displays;
    korvex::platform::SystemSleeper sleeper;
    korvex::model::QWDriverInterface deviceModel(
        korvex::model::PlatformServices{hive, driverDevice, *hid, displays, sleeper});
    const double revertMs = medianRevertMs(deviceModel, runs);
    const korvex::bench::Spread ratio = korvex::bench::pairedRatio(reload.wallMs, bare.wallMs);
    // Subtracts round by round and then takes the spread, which is not the same as subtracting two
    // medians. With reloads of 95, 130 and 100 ms and start-ups of 60, 90 and 70 ms the costs are
    // 35, 40 and 30 ms, so the median is 35.
    const korvex::bench::Spread reloadCost = korvex::bench::spreadOf([&] {
        std::vector<double> costs;
        for (size_t index = 0; index < reload.wallMs.size(); ++index) {
            costs.push_back(reload.wallMs[index] - startUp.wallMs[index]);
        }
        return costs;
    }());

    std::printf("condition: %s\n", korvex::bench::conditionOf(configuration));
    std::printf("controllers:                            %d (%d serial, %d USB)\n",
                deviceModel.controllerCount(), kControllersPerKind, kControllersPerKind);
    std::printf("runs each, in turn: %d; medians, (smallest to largest)\n", runs);
    korvex::bench::printRuns("bare Qt Widgets program:", bare);
    korvex::bench::printRuns("velmora -v 0 (start-up, no reload):", startUp);
    korvex::bench::printRuns("velmora -k, CommDlgDelay 0:", reload);
    korvex::bench::printRuns("velmora -k, CommDlgDelay 500 (default):", reloadWithDelay);
    // The aims in these lines are for the reader; missing one does not change the exit code.
    std::printf("%-38s %8.2f (%.2f to %.2f; aim < 1.5)\n",
                "ratio -k (delay 0) / bare, run by run:", ratio.median, ratio.minimum,
                ratio.maximum);
    std::printf("%-38s %8.1f ms (%.1f to %.1f; aim < 50)\n",
                "reload cost, -k minus -v 0:", reloadCost.median, reloadCost.minimum,
                reloadCost.maximum);
    std::printf("%-38s %8d (-1: no strace)\n", "hive file opens in one velmora -k:", hiveOpens);
    std::printf("%-38s %8.1f ms (aim < 50)\n", "revertSettings in-process, no hook:", revertMs);
    return 0;
}
