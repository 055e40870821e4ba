/*
 * Gives the benchmarks a common way to prepare an environment, run a program repeatedly and reduce
 * the times to one figure. useThisBuildsEmulator changes this process's own environment and so has
 * to come before an emulator is started, whereas quietProgramEnvironment returns a changed copy to
 * hand to the run functions.
 */
#include "benchsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace korvex::bench {

// The last argument 0 leaves variables that are already set as they are.
void useThisBuildsEmulator() {
    setenv("KORVEX_EMU", KORVEX_EMULATOR_PROGRAM, 0);
    setenv("KORVEX_SOURCE_DIR", KORVEX_SOURCE_DIR, 0);
}

QProcessEnvironment quietProgramEnvironment(const QString &folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KORVEX_MESSAGES_TO_STDERR", "1");
    // A velmora of the user's must not make the runs look like second instances.
    environment.insert("KORVEX_INSTANCE_LOCK", folder + "/instance.lock");
    const QString runtimeFolder = folder + "/xdg";
    QDir().mkpath(runtimeFolder);
    // Qt warns about a runtime folder that others can access, so it is limited to its owner.
    QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
    return environment;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper middle
// value: 1, 2, 3, 10 yields 3.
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
        // Recorded for failed runs too, so durationsMs always has one entry per run and a timeout
        // adds about 60000 ms.
        timing.durationsMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            ++timing.failures;
        }
    }
    return timing;
}

int countFileOpens(const QString &program, const QStringList &arguments,
                   const QProcessEnvironment &environment, const QString &file) {
    const QString strace = QStandardPaths::findExecutable("strace");
    QTemporaryFile trace;
    // Opening the temporary file creates it and gives it the name that strace writes to.
    if (strace.isEmpty() || !trace.open()) {
        return -1;
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -f follows child processes as well. strace passes on the exit code of the traced program,
    // which the check below relies on.
    process.start(strace, QStringList{"-f", "-qq", "-e", "trace=open,openat", "-o",
                                      trace.fileName(), program} +
                              arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return -1;
    }
    // Each traced call names its path in quotes.
    const QByteArray quoted = '"' + file.toLocal8Bit() + '"';
    int opens = 0;
    while (!trace.atEnd()) {
        // Counts lines, one per traced call, including attempts to open that failed.
        opens += trace.readLine().contains(quoted) ? 1 : 0;
    }
    return opens;
}

}  // namespace korvex::bench
