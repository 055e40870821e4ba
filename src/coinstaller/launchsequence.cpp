/*
 * Decides whether the suite's programs still have to be set up on this machine and, if so, runs
 * them in a fixed order. A registry value is read first and ends the run early when it is 1; then
 * the two required programs are tested before anything is started. Steps that later ones build on
 * are waited for, while programs meant to stay running are detached. The same registry value is
 * written as the last step, so it stands for a sequence that ran to its end.
 */
#include "coinstaller/launchsequence.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "coinstaller/programstart.h"
#include "coinstaller/qwregistry.h"
#include "platform/paths.h"

namespace korvex::coinstaller {

namespace {

using std::chrono::milliseconds;

constexpr const char *kAppsLaunchedValue = "CoInstallAppsLaunched";
constexpr const char *kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char *kTrayRunValue = "Sentrel";
constexpr uint32_t kRunValueBufferSize = 200;

// Every failure on the way counts as "not launched": a key that can't be opened, a value that is
// missing or not a DWORD, and any number but 1.
bool appsLaunchedBefore(QWRegistry &registry) {
    uint32_t launched = 0;
    return registry.OpenKey(QWRegistry::kGlobalKey) == platform::registry_error::kSuccess &&
           registry.QueryDWORDValue(kAppsLaunchedValue, launched) ==
               platform::registry_error::kSuccess &&
           launched == 1;
}

// Tests readability by really opening the file; whether it may be executed is not tested.
bool canOpenForReading(const std::string &path) {
    // Non-blocking, so that a FIFO in the program's place cannot hold us up.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    close(file);
    return true;
}

// The tray application starts when its logon entry names something, and also when
// the Run key cannot be opened at all; an entry without a command starts nothing.
bool trayApplicationWanted(const platform::RegistryHive &hive) {
    platform::RegistryKey run;
    if (hive.openKey(kRunKey, platform::RegistryAccess::Read, run) !=
        platform::registry_error::kSuccess) {
        return true;
    }
    uint8_t command[kRunValueBufferSize] = {};
    uint32_t size = sizeof command;
    uint32_t type = 0;
    // The size goes in as the buffer's capacity. An entry that can't be read, or whose data is two
    // bytes or fewer, counts as having no command.
    return run.queryValue(kTrayRunValue, &type, command, size) ==
               platform::registry_error::kSuccess &&
           size > 2;
}

// "/opt" and "/opt/" both give "/opt/korvex"; an empty folder gives "/korvex".
std::string suiteFolder() {
    std::string folder = platform::programFilesDir();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder + "korvex";
}

}  // namespace

void runLaunchSequence(const platform::RegistryHive &hive) {
    QWRegistry registry(hive);
    if (appsLaunchedBefore(registry)) {
        return;
    }
    const std::string suite = suiteFolder();
    const std::string trayApplication = suite + "/sentrel";
    const std::string service = suite + "/korvexService";
    const std::string velmora = suite + "/velmora";
    if (!canOpenForReading(trayApplication) || !canOpenForReading(service)) {
        return;
    }

    // The milliseconds are the pause between checks, not a time limit: a program that ends after
    // 600 ms is noticed at about 1000 ms. The old service has to be stopped before it is installed
    // again.
    runAndWait(service, {"stop"}, milliseconds(500));
    std::this_thread::sleep_for(milliseconds(500));
    runAndWait(service, {"install"}, milliseconds(5000));
    runDetached(service, {"start"}, suite);

    if (trayApplicationWanted(hive)) {
        runDetached(trayApplication, {"placeholder"});
    }

    runAndWait(velmora, {"placeholder", "-usecustom"}, milliseconds(500));
    runAndWait(velmora, {"placeholder", "-kick"}, milliseconds(500));

    // An interruption before this line leaves the value unset, so the next call goes through the
    // whole sequence again.
    registry.WriteDWORDValue(kAppsLaunchedValue, 1);
}

}  // namespace korvex::coinstaller
