#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace korvex::test {

// Each test gets a private folder for its hive; whatever the test leaves there
// goes with it.
class RegistryFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                              "/korvex-registry-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string inFolder(const std::string &name) const { return folder_ + "/" + name; }

    static void writeFile(const std::string &path, const std::string &text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string readFile(const std::string &path) {
        std::ifstream stream(path, std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    std::string folder_;
};

// Starts `body` in a child process that exits with its result.
inline pid_t startChild(const std::function<int()> &body) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    return child;
}

// The child's exit code, -1 when it could not start or died.
inline int waitForChild(pid_t child) {
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

inline int runInChild(const std::function<int()> &body) {
    return waitForChild(startChild(body));
}

}  // namespace korvex::test
