#include "coinstaller/launchsequence.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "coinstaller/launchlock.h"
#include "coinstaller/programstart.h"
#include "coinstaller/qwregistry.h"
#include "platform/system/paths.h"
#include "platform/system/uniquefd.h"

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

// The program is there: a regular file that can be opened for reading. A folder or
// a FIFO of that name is no program (opened without blocking to find out).
bool programPresent(const std::string &path) {
    const platform::UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    return file.valid() && fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode);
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
    // The marker's check and its setting happen under one lock, so the sequence
    // runs once per machine even when co-installers run side by side.
    const LaunchLock lock(hive.filePath());
    if (!lock.held()) {
        return;
    }
    QWRegistry registry(hive);
    if (appsLaunchedBefore(registry)) {
        return;
    }
    const std::string suite = suiteFolder();
    const std::string trayApplication = suite + "/sentrel";
    const std::string service = suite + "/korvexService";
    const std::string velmora = suite + "/velmora";
    if (!programPresent(trayApplication) || !programPresent(service)) {
        return;
    }

    runAndWait(service, {"stop"}, milliseconds(500));
    std::this_thread::sleep_for(milliseconds(500));
    runAndWait(service, {"install"}, milliseconds(5000));
    runDetached(service, {"start"}, suite);

    if (trayApplicationWanted(hive)) {
        runDetached(trayApplication, {"placeholder"});
    }

    runAndWait(velmora, {"placeholder", "-usecustom"}, milliseconds(500));
    runAndWait(velmora, {"placeholder", "-kick"}, milliseconds(500));

    registry.WriteDWORDValue(kAppsLaunchedValue, 1);
}

}  // namespace korvex::coinstaller
