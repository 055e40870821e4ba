#include "benchsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace korvex::bench {

void useThisBuildsEmulator() {
    setenv("KORVEX_EMU", KORVEX_EMULATOR_PROGRAM, 0);
    setenv("KORVEX_SOURCE_DIR", KORVEX_SOURCE_DIR, 0);
}

QProcessEnvironment quietProgramEnvironment(const QString &folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KORVEX_MESSAGES_TO_STDERR", "1");
    const QString runtimeFolder = folder + "/xdg";
    QDir().mkpath(runtimeFolder);
    QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
    return environment;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ProgramRuns::meanMs() const {
    if (durationsMs.empty()) {
        return 0;
    }
    return std::accumulate(durationsMs.begin(), durationsMs.end(), 0.0) /
           static_cast<double>(durationsMs.size());
}

double ProgramRuns::medianMs() const {
    return median(durationsMs);
}

ProgramRuns timeProgramRuns(const QString &program, const QStringList &arguments,
                            const QProcessEnvironment &environment, int runs) {
    ProgramRuns timing;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        const bool finished = process.waitForFinished(60000);
        timing.durationsMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            ++timing.failures;
        }
    }
    return timing;
}

}  // namespace korvex::bench
