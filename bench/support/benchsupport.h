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
// "Program Files" lies in `folder` too, so that a suite installed on the machine
// never decides which configuration the runs find.
QProcessEnvironment quietProgramEnvironment(const QString &folder);

// What velmora finds in the folder it is started in. With the shipped configuration
// file it takes the touch drivers as installed and identifies the controllers through
// them (the serial tunnel and the USB driver); without one it takes them as absent
// and talks to the USB controllers over HID, with the 1 ms pauses around every byte.
enum class Configuration { Shipped, None };

// Makes `folder` the working folder of the runs: with Shipped the suite's default.qwc
// and default.lua of this build in it, with None neither. False when a copy failed.
bool prepareRunFolder(const QString &folder, Configuration configuration);
// The condition in words, for the benchmarks' output.
const char *conditionOf(Configuration configuration);
// "--no-configuration" among the arguments picks None, else Shipped.
Configuration configurationFromArguments(int argc, char **argv);

// Smallest, median and largest of a list of figures (all 0 for none).
struct Spread {
    double minimum = 0;
    double median = 0;
    double maximum = 0;
};
Spread spreadOf(std::vector<double> values);
double median(std::vector<double> values);

// Processor time the calling thread has used so far, in milliseconds.
double threadProcessorMs();

// One run of a program to its exit: wall time, and the processor time (user and
// system) the kernel accounted to it and the children it waited for.
struct RunFigures {
    double wallMs = 0;
    double processorMs = 0;
    bool succeeded = false;  // ended normally with exit code 0 within the limit
};

// Starts the program in `folder` with its standard output thrown away and waits for it,
// for at most a minute.
RunFigures runProgram(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment, const QString &folder);

// The runs of one program and arguments.
struct ProgramRuns {
    std::vector<double> wallMs;
    std::vector<double> processorMs;
    int failures = 0;

    void add(const RunFigures &run);
    Spread wall() const { return spreadOf(wallMs); }
    Spread processor() const { return spreadOf(processorMs); }
};

struct Arm {
    QString program;
    QStringList arguments;
};

// Runs the arms in turn, round after round (A B A B ...), so that a change of the
// machine's load meets all of them alike; one round before the counted ones warms the
// caches up.
std::vector<ProgramRuns> alternateRuns(const std::vector<Arm> &arms,
                                       const QProcessEnvironment &environment,
                                       const QString &folder, int rounds);

// The ratio of two arms' figures round by round (a change of the machine's speed
// during the runs cancels in each pair).
Spread pairedRatio(const std::vector<double> &numerator, const std::vector<double> &denominator);

// "LABEL  median ms (min to max)" for the wall times, with the processor time beside it
// when `processor` is set.
void printRuns(const char *label, const ProgramRuns &runs, bool processor = true);

// How often one run of the program (and its children) opened `file`, counted with strace;
// -1 when strace is not installed or the run failed.
int countFileOpens(const QString &program, const QStringList &arguments,
                   const QProcessEnvironment &environment, const QString &file);

}  // namespace korvex::bench
