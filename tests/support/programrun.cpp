/*
 * Runs a child process to its end and gathers its exit code and both output streams. The call
 * blocks, and a run that does not end normally keeps the default exit code of -1.
 */
#include "support/programrun.h"

#include <QProcess>
#include <QStringList>

namespace korvex::test {

ProgramRun runProgram(const std::string &program, const std::vector<std::string> &words,
                      const std::string &workingFolder,
                      const std::map<std::string, std::string> &variables) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : variables) {
        // An empty value means removal, so a variable cannot be passed on as set but empty.
        if (value.empty()) {
            environment.remove(QString::fromStdString(name));
        } else {
            environment.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
    }
    QStringList arguments;
    for (const std::string &word : words) {
        arguments << QString::fromStdString(word);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(workingFolder));
    process.start(QString::fromStdString(program), arguments);
    ProgramRun run;
    // The wait is false after 60000 ms or when the start failed; a crash ends the wait but fails
    // the second test.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    } else {
        process.kill();
        process.waitForFinished();
    }
    // Read on both paths, so a killed program's partial output is still returned.
    run.output = process.readAllStandardOutput().toStdString();
    run.errors = process.readAllStandardError().toStdString();
    return run;
}

}  // namespace korvex::test
