/*
 * Measures whole runs of programs and condenses the figures for the benchmarks. alternateRuns
 * calls runProgram for each arm in turn and collects the figures in one ProgramRuns per arm;
 * spreadOf then reduces such a list to smallest, median and largest, and pairedRatio compares two
 * lists index by index. The folder and the environment have to be prepared first, since runProgram
 * takes both as they are. countFileOpens stands apart: it runs a program under strace and counts
 * lines of the trace instead of measuring time.
 */
#include "benchsupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace korvex::bench {

namespace {

constexpr int kRunLimitMs = 60000;

double milliseconds(const timeval &time) {
    // 1 s and 500000 us give 1000.0 + 500.0 = 1500.0 ms.
    return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

bool copyInto(const QString &file, const QString &folder) {
    const QString target = folder + "/" + QFileInfo(file).fileName();
    // QFile::copy refuses to overwrite, so a copy from an earlier preparation has to go first. The
    // result is ignored because a missing target is the normal case.
    QFile::remove(target);
    return QFile::copy(file, target);
}

// Waits for the child's end for at most the limit, then kills it; true when it ended
// by itself. Its accounting is left for wait4.
bool awaitEnd(pid_t child, int limitMs) {
    // A pidfd becomes readable when its process ends, which lets poll wait for the end with a time
    // limit. The child has not been reaped yet, so its pid cannot belong to another process.
    const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    bool ended = false;
    if (pidFd >= 0) {
        pollfd entry{pidFd, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&entry, 1, limitMs);
        } while (ready < 0 && errno == EINTR);
        // poll returns 0 when the limit passed and a negative value on an error; neither counts as
        // an end.
        ended = ready > 0;
        ::close(pidFd);
    }
    // Also reached when no pidfd could be opened. Without the kill, the caller's wait4, which has
    // no limit, could block for as long as the child runs.
    if (!ended) {
        ::kill(child, SIGKILL);
    }
    return ended;
}

}  // namespace

void useThisBuildsEmulator() {
    // The last argument 0 leaves a value from the caller's environment in place.
    setenv("KORVEX_EMU", KORVEX_EMULATOR_PROGRAM, 0);
    setenv("KORVEX_SOURCE_DIR", KORVEX_SOURCE_DIR, 0);
}

QProcessEnvironment quietProgramEnvironment(const QString &folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KORVEX_MESSAGES_TO_STDERR", "1");
    // A velmora of the user's must not make the runs look like second instances.
    environment.insert("KORVEX_INSTANCE_LOCK", folder + "/instance.lock");
    environment.insert("KORVEX_PROGRAM_FILES", folder + "/programs");
    const QString runtimeFolder = folder + "/xdg";
    QDir().mkpath(runtimeFolder);
    // Qt complains about a runtime folder that others can access, and mkpath creates it with
    // whatever the umask allows, so the mode is narrowed to the owner here.
    QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
    return environment;
}

bool prepareRunFolder(const QString &folder, Configuration configuration) {
    if (!QDir().mkpath(folder)) {
        return false;
    }
    if (configuration == Configuration::None) {
        // A file that was never there counts as success; only a failed removal gives false.
        return !QFile::exists(folder + "/default.qwc") || QFile::remove(folder + "/default.qwc");
    }
    return copyInto(KORVEX_SHIPPED_CONFIGURATION, folder) &&
           copyInto(KORVEX_SHIPPED_SCRIPT, folder);
}

const char *conditionOf(Configuration configuration) {
    return configuration == Configuration::Shipped
               ? "the shipped default.qwc and default.lua in the working folder: the drivers "
                 "count as installed, identification over the tunnel and the USB driver"
               : "no default.qwc anywhere: the drivers count as absent, identification over "
                 "HID with the 1 ms pauses around every byte";
}

Configuration configurationFromArguments(int argc, char **argv) {
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--no-configuration") == 0) {
            return Configuration::None;
        }
    }
    return Configuration::Shipped;
}

// Takes its own copy, because sorting the caller's list would break the round-by-round order that
// pairedRatio relies on.
Spread spreadOf(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values, not their mean: 1, 2, 3, 4 has
    // size 4, so index 2 gives 3.
    return {values.front(), values[values.size() / 2], values.back()};
}

double median(std::vector<double> values) {
    return spreadOf(std::move(values)).median;
}

double threadProcessorMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Spawns the program, waits through awaitEnd and reaps it with wait4. When the spawn itself fails,
// the default figures come back: 0 ms and not succeeded.
RunFigures runProgram(const QString &program, const QStringList &arguments,
                      const QProcessEnvironment &environment, const QString &folder) {
    const std::string programPath = program.toStdString();
    std::vector<std::string> texts{programPath};
    for (const QString &argument : arguments) {
        texts.push_back(argument.toStdString());
    }
    std::vector<std::string> variables;
    for (const QString &variable : environment.toStringList()) {
        variables.push_back(variable.toStdString());
    }
    std::vector<char *> argv;
    // Pointers are taken only after the list is complete: a later push_back could move the strings
    // and leave the pointers dangling. texts and variables must also outlive the spawn call.
    for (std::string &text : texts) {
        argv.push_back(text.data());
    }
    // posix_spawn finds the end of the arguments, and of the variables below, by a null pointer.
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const std::string folderPath = folder.toStdString();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Changes the folder in the child only, before the program is executed, so a relative program
    // path would be looked up from there. Standard error is not redirected and stays visible.
    posix_spawn_file_actions_addchdir_np(&actions, folderPath.c_str());
    RunFigures figures;
    pid_t child = -1;
    // The clock starts after the argument lists are built, so that work is not in the wall time.
    const auto start = std::chrono::steady_clock::now();
    const int spawned =
        ::posix_spawn(&child, programPath.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return figures;
    }
    const bool ended = awaitEnd(child, kRunLimitMs);
    int status = 0;
    // Reaps the child, which would otherwise stay a zombie, and yields the usage of this one
    // child; getrusage for children would add up all earlier runs.
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    figures.wallMs = elapsed.count();
    figures.processorMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    // A run that hit the limit was killed by a signal and fails here, but its wall time of about
    // 60000 ms is still reported.
    figures.succeeded = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

void ProgramRuns::add(const RunFigures &run) {
    // Failed runs are recorded as well, so that index n means round n in both arms and the pairs
    // in pairedRatio stay aligned.
    wallMs.push_back(run.wallMs);
    processorMs.push_back(run.processorMs);
    failures += run.succeeded ? 0 : 1;
}

std::vector<ProgramRuns> alternateRuns(const std::vector<Arm> &arms,
                                       const QProcessEnvironment &environment,
                                       const QString &folder, int rounds) {
    // The figures of this warm-up round are dropped, its failures included.
    for (const Arm &arm : arms) {
        runProgram(arm.program, arm.arguments, environment, folder);
    }
    std::vector<ProgramRuns> runs(arms.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t index = 0; index < arms.size(); ++index) {
            runs[index].add(
                runProgram(arms[index].program, arms[index].arguments, environment, folder));
        }
    }
    return runs;
}

Spread pairedRatio(const std::vector<double> &numerator, const std::vector<double> &denominator) {
    std::vector<double> ratios;
    for (size_t index = 0; index < std::min(numerator.size(), denominator.size()); ++index) {
        // A run that could not be spawned has 0 ms and cannot be divided by, so its pair is left
        // out: 300, 450 over 200, 0 leaves the single ratio 1.5.
        if (denominator[index] > 0) {
            ratios.push_back(numerator[index] / denominator[index]);
        }
    }
    return spreadOf(ratios);
}

void printRuns(const char *label, const ProgramRuns &runs, bool processor) {
    const Spread wall = runs.wall();
    std::printf("%-38s %8.1f ms (%.1f to %.1f)", label, wall.median, wall.minimum, wall.maximum);
    if (processor) {
        const Spread busy = runs.processor();
        std::printf(", processor %.1f ms (%.1f to %.1f)", busy.median, busy.minimum, busy.maximum);
    }
    // The temporary string lives until the end of the whole printf statement, so its c_str() is
    // still valid while it is printed.
    std::printf("%s\n",
                runs.failures > 0 ? (" " + std::to_string(runs.failures) + " FAILED").c_str() : "");
}

int countFileOpens(const QString &program, const QStringList &arguments,
                   const QProcessEnvironment &environment, const QString &file) {
    const QString strace = QStandardPaths::findExecutable("strace");
    QTemporaryFile trace;
    // Opening the temporary file is what creates it and gives it the name that strace writes to.
    if (strace.isEmpty() || !trace.open()) {
        return -1;
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -f the children are traced too, and -o keeps the trace apart from what the program
    // itself prints.
    process.start(strace, QStringList{"-f", "-qq", "-e", "trace=open,openat", "-o",
                                      trace.fileName(), program} +
                              arguments);
    // strace exits with the code of the traced program, so a failing program gives -1 as well.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return -1;
    }
    // Each traced call names its path in quotes.
    const QByteArray quoted = '"' + file.toLocal8Bit() + '"';
    int opens = 0;
    while (!trace.atEnd()) {
        // The quotes make the whole path match: a search for "/a/default.qwc" does not count
        // "/a/default.qwc.bak". A line counts once, whatever the call returned.
        opens += trace.readLine().contains(quoted) ? 1 : 0;
    }
    return opens;
}

}  // namespace korvex::bench
