// The reload of every controller's stored settings (`velmora -k`) over 16 serial and 16 USB
// controllers on the emulator: the program's wall time against a bare Qt Widgets program and
// against the same start-up without the reload, how often one run opens the hive file, the
// communication delay the begin hook charges, and revertSettings alone.
// Usage: bench-reload [RUNS]
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "model/qwdriverinterface.h"
#include "platform/displays.h"
#include "platform/driverdevice.h"
#include "platform/hid.h"
#include "platform/registry.h"
#include "platform/sleeper.h"
#include "support/emulatorprocess.h"

namespace {

// Separates the cost of reloading settings from that of starting the program. Whole velmora
// processes are timed in several variants against one emulator, and the differences between their
// medians give the reload cost and the communication delay. The delay lives in the emulator's
// hive, which the runs share, so the order of writing it and timing is part of the measurement. At
// the end revertSettings is timed in this process, without any start-up.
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

// True only when the key could be created or opened and the value written; a failed createKey
// skips the write. Later velmora runs see the value because it goes into the hive they use.
bool setCommunicationDelay(const korvex::platform::RegistryHive &hive, uint32_t milliseconds) {
    korvex::platform::RegistryKey key;
    return hive.createKey(kGlobalKey, key) == korvex::platform::registry_error::kSuccess &&
           key.setValue("CommDlgDelay", korvex::platform::RegistryValue::dword(milliseconds)) ==
               korvex::platform::registry_error::kSuccess;
}

// Each call gets its own timer, read in nanoseconds and turned into milliseconds, so reloads well
// below 1 ms still give a usable figure.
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
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    // Text that is not a number makes atoi return 0, which becomes one run; no argument means ten.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    QTemporaryDir folder;
    // Set before the emulator starts, so that it and the later child processes inherit the
    // temporary folder, which is removed when main returns.
    setenv("TMPDIR", folder.path().toLocal8Bit().constData(), 1);
    setenv("KORVEX_PROGRAM_FILES", folder.filePath("programs").toLocal8Bit().constData(), 1);
    korvex::test::EmulatorProcess emulator(scenario());
    if (!emulator.isRunning()) {
        std::fprintf(stderr, "bench-reload: %s\n", emulator.error().c_str());
        return 1;
    }
    korvex::platform::RegistryHive hive(emulator.registryPath());

    const QProcessEnvironment environment = korvex::bench::quietProgramEnvironment(folder.path());
    // Binds the program, environment and number of runs, so the velmora variants differ in their
    // arguments and in the delay stored in the hive, nothing else.
    const auto timeRuns = [&environment, runs](const QStringList &arguments) {
        return korvex::bench::timeProgramRuns(KORVEX_VELMORA_PROGRAM, arguments, environment, runs);
    };

    if (!setCommunicationDelay(hive, 500)) {
        std::fprintf(stderr, "bench-reload: cannot write the global key\n");
        return 1;
    }
    // Has to run while the delay is still 500; the next line changes it for everything that
    // follows.
    const korvex::bench::ProgramRuns reloadWithDelay = timeRuns({"-k"});
    setCommunicationDelay(hive, 0);
    // The same program without the reload, subtracted from the `-k` median below.
    const korvex::bench::ProgramRuns startUp = timeRuns({"-v", "0"});
    const korvex::bench::ProgramRuns reload = timeRuns({"-k"});
    const korvex::bench::ProgramRuns bare =
        korvex::bench::timeProgramRuns(KORVEX_BARE_PROGRAM, {}, environment, runs);
    // One extra run kept apart from the timed ones, because tracing system calls slows a program
    // down.
    const int hiveOpens =
        korvex::bench::countFileOpens(KORVEX_VELMORA_PROGRAM, {"-k"}, environment,
                                      QString::fromStdString(emulator.registryPath()));

    korvex::platform::SocketDriverDevice driverDevice;
    std::unique_ptr<korvex::platform::Hid> hid = korvex::platform::createSystemHid();
    korvex::platform::QtDisplaySource displays;
    korvex::platform::SystemSleeper sleeper;
    korvex::model::QWDriverInterface deviceModel(
        korvex::model::PlatformServices{hive, driverDevice, *hid, displays, sleeper});
    // Runs with the delay at 0, as set above, and after all timed processes have ended.
    const double revertMs = medianRevertMs(deviceModel, runs);

    std::printf("controllers:                           %d (%d serial, %d USB)\n",
                deviceModel.controllerCount(), kControllersPerKind, kControllersPerKind);
    std::printf("runs each (medians):                   %d\n", runs);
    std::printf("bare Qt Widgets program:               %8.1f ms (%d failed)\n", bare.medianMs(),
                bare.failures);
    std::printf("velmora -v 0 (start-up, no reload):    %8.1f ms (%d failed)\n", startUp.medianMs(),
                startUp.failures);
    std::printf("velmora -k, CommDlgDelay 0:            %8.1f ms (%d failed)\n", reload.medianMs(),
                reload.failures);
    // A reload of 110 ms against a bare program of 80 ms gives 1.38, within the aim.
    std::printf("ratio velmora -k / bare:               %8.2f (aim < 1.5)\n",
                reload.medianMs() / bare.medianMs());
    std::printf("hive file opens in one velmora -k:     %8d (-1: no strace)\n", hiveOpens);
    std::printf("velmora -k, CommDlgDelay 500:          %8.1f ms (%d failed)\n",
                reloadWithDelay.medianMs(), reloadWithDelay.failures);
    // Both medians include start-up and reload, which cancel out: 640 ms with the delay and 140 ms
    // without leave 500 ms.
    std::printf("communication delay charged:           %8.1f ms (500 only with a begin hook)\n",
                reloadWithDelay.medianMs() - reload.medianMs());
    // Being a difference of two medians, this can come out slightly negative when noise exceeds
    // the cost of the reload.
    std::printf("reload cost in velmora -k:             %8.1f ms (aim < 50)\n",
                reload.medianMs() - startUp.medianMs());
    std::printf("revertSettings in-process, no hook:    %8.1f ms (aim < 50)\n", revertMs);
    return 0;
}
