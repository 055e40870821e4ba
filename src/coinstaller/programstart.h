#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace korvex::coinstaller {

// Results of starting a program.
inline constexpr int kProgramStarted = 0;
inline constexpr int kProgramNotStarted = 2;

// Starts the program with the words (no shell) in our working folder and checks
// every poll interval whether it has ended, returning once it has.
int runAndWait(const std::string &application, const std::vector<std::string> &words,
               std::chrono::milliseconds pollInterval);

// Starts the program in its own session and does not wait for it; it goes on after
// this process ends. An empty working folder keeps ours.
int runDetached(const std::string &application, const std::vector<std::string> &words,
                const std::string &workingFolder = {});

}  // namespace korvex::coinstaller
