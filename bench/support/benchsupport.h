#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <vector>

namespace korvex::bench {

// Points the test-support emulator runner at the korvex-emu and scenarios of this
// build, unless the caller's environment names others.
void useThisBuildsEmulator();

// An environment for starting velmora quietly: message boxes on standard error and
// a private runtime folder under `folder`, so Qt does not complain on every start.
QProcessEnvironment quietProgramEnvironment(const QString &folder);

// Wall times of repeated runs of one program.
struct ProgramRuns {
    std::vector<double> durationsMs;
    int failures = 0;  // runs that did not end normally with exit code 0

    double meanMs() const;
    double medianMs() const;
};

ProgramRuns timeProgramRuns(const QString &program, const QStringList &arguments,
                            const QProcessEnvironment &environment, int runs);

// How often one run of the program (and its children) opened `file`, counted with strace;
// -1 when strace is not installed or the run failed.
int countFileOpens(const QString &program, const QStringList &arguments,
                   const QProcessEnvironment &environment, const QString &file);

// The median of a list of figures (0 for none).
double median(std::vector<double> values);

}  // namespace korvex::bench
