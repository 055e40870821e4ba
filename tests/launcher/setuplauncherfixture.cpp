#include "launcher/setuplauncherfixture.h"

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace korvex::test {

namespace fs = std::filesystem;

void SetupLauncher::SetUp() {
    fs::create_directories(launcherFolder());
    fs::create_directories(appData());
    fs::create_directories(staging());
    fs::copy_file(KORVEX_SETUP, launcherFolder() + "/setup");
}

void SetupLauncher::stageInstaller(const std::string &name, const std::string &body) const {
    const fs::path path = fs::path(staging()) / name;
    fs::create_directories(path.parent_path());
    std::ofstream script(path);
    script << "#!/bin/sh\n"
           << "{ echo \"installer=" << name << "\"; echo \"folder=$(pwd)\";\n"
           << "  echo \"mode=$(stat -L -c %a \"$0\")\";\n"
           << "  for word in \"$@\"; do echo \"word=$word\"; done; } > \"" << record() << "\"\n"
           << body << "sleep 0.3\n"
           << "echo end >> \"" << record() << "\"\n";
}

void SetupLauncher::makeCabinet(const std::vector<std::string> &names, bool compressed) const {
    for (const std::string &name : names) {
        if (!fs::exists(fs::path(staging()) / name)) {
            stageInstaller(name);
        }
    }
    std::vector<std::string> words = {compressed ? "-cz" : "-c", cabinet()};
    words.insert(words.end(), names.begin(), names.end());
    const ProgramRun gcab = runProgram("gcab", words, staging());
    ASSERT_EQ(gcab.exitCode, 0) << gcab.errors;
}

ProgramRun SetupLauncher::runSetup(const std::vector<std::string> &words,
                                   std::vector<std::string> through) const {
    through.push_back(launcherFolder() + "/setup");
    through.insert(through.end(), words.begin(), words.end());
    const std::string program = through.front();
    return runProgram(program, std::vector<std::string>(through.begin() + 1, through.end()),
                      folder_.path(), {{"KORVEX_COMMON_APPDATA", appData()}});
}

std::vector<std::string> SetupLauncher::appDataEntries() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(appData())) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::string SetupLauncher::expectedRecord(const std::string &name,
                                          const std::vector<std::string> &words) const {
    std::string text = "installer=" + name + "\nfolder=" + launcherFolder() + "\nmode=500\n";
    for (const std::string &word : words) {
        text += "word=" + word + "\n";
    }
    return text + "end\n";
}

bool waitUntil(const std::function<bool()> &condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool waitForFile(const std::string &path) {
    return waitUntil([&path] { return fs::exists(path); });
}

int endingOf(pid_t process) {
    int status = 0;
    while (waitpid(process, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace korvex::test
