#pragma once

#include <map>
#include <string>
#include <vector>

namespace korvex::test {

struct ProgramRun {
    int exitCode = -1;  // -1 when the program did not start, crashed or hung
    std::string output;
    std::string errors;
};

// Runs a program with the words (no shell) in the working folder, with our
// environment plus the variables given (an empty value removes one), and waits up
// to a minute for it.
ProgramRun runProgram(const std::string &program, const std::vector<std::string> &words,
                      const std::string &workingFolder,
                      const std::map<std::string, std::string> &variables = {});

}  // namespace korvex::test
