// Stands in for korvexService, sentrel and velmora: appends one line to the file
// KORVEX_TEST_RECORD names, with tab-separated fields: its name, its working folder,
// whether the hive held "CoInstallAppsLaunched" when it ran, the monotonic clock in
// milliseconds, how many descriptors beyond standard input, output and error it was
// handed, then its words.

#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int inheritedDescriptors() {
    DIR *folder = opendir("/proc/self/fd");
    if (folder == nullptr) {
        return -1;
    }
    int count = 0;
    while (const dirent *entry = readdir(folder)) {
        const int descriptor = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && descriptor > STDERR_FILENO && descriptor != dirfd(folder)) {
            ++count;
        }
    }
    closedir(folder);
    return count;
}

}  // namespace

int main(int argc, char **argv) {
    const int inherited = inheritedDescriptors();
    const char *record = std::getenv("KORVEX_TEST_RECORD");
    const char *hive = std::getenv("KORVEX_REGISTRY");
    if (record == nullptr || hive == nullptr) {
        return 3;
    }
    const std::string self(argv[0]);
    std::ostringstream line;
    line << self.substr(self.rfind('/') + 1);

    char folder[4096] = {};
    line << '\t' << (getcwd(folder, sizeof folder) != nullptr ? folder : "?");

    std::ifstream hiveFile(hive);
    std::stringstream hiveText;
    hiveText << hiveFile.rdbuf();
    line << '\t'
         << (hiveText.str().find("\"CoInstallAppsLaunched\"") != std::string::npos ? "set"
                                                                                   : "unset");
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    line << '\t' << now.tv_sec * 1000 + now.tv_nsec / 1000000 << '\t' << inherited;
    for (int index = 1; index < argc; ++index) {
        line << '\t' << argv[index];
    }
    line << '\n';

    // One write with O_APPEND, so that lines of programs running at once never mix.
    const int file = open(record, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file < 0) {
        return 3;
    }
    const std::string text = line.str();
    const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(file);
    return written ? 0 : 3;
}
