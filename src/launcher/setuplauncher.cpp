#include "launcher/setuplauncher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "launcher/cabinetextraction.h"
#include "launcher/installerrun.h"
#include "launcher/launcherfolder.h"
#include "launcher/terminationsignals.h"
#include "platform/system/paths.h"
#include "platform/system/platformversion.h"
#include "platform/system/uniquefd.h"

namespace korvex::launcher {

namespace {

std::string inFolder(const std::string &folder, const std::string &name) {
    return folder + (folder.back() == '/' ? "" : "/") + name;
}

// Only an installer an interrupted run of ours left behind is cleared away; what
// anyone else put at that name stops the launcher.
bool installerPathFree(int targetFolder, const std::string &name, const std::string &path) {
    if (faccessat(targetFolder, name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0) {
        return true;
    }
    if (removeLeftoverInstaller(targetFolder, name)) {
        std::fprintf(stderr, "setup: removed %s, left behind by an interrupted run\n",
                     path.c_str());
        return true;
    }
    std::fprintf(stderr,
                 "setup: %s is there already and is not what an interrupted run of this "
                 "launcher left; nothing was run\n",
                 path.c_str());
    return false;
}

}  // namespace

void runSetupLauncher(const std::vector<std::string> &words) {
    const std::string folder = launcherFolder();
    if (folder.empty() || chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "setup: cannot find the folder this launcher is in\n");
        return;
    }
    const std::string cabinet = inFolder(folder, "korvex.cab");

    const std::string target = platform::commonAppDataDir();
    const platform::UniqueFd targetFolder(open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!targetFolder.valid()) {
        std::fprintf(stderr, "Common Application folder not found.\n");
        return;
    }

    const std::string name = platform::kernelIsSixtyFourBit() ? "setup-amd64.exe" : "setup-x86.exe";
    const std::string installerPath = inFolder(target, name);
    if (joinedLength(words) > kMaximumWordsLength) {
        std::fprintf(stderr,
                     "setup: the words for the installer are longer than %zu characters; "
                     "nothing was run\n",
                     kMaximumWordsLength);
        return;
    }

    // From here on an interrupted launcher deletes what it extracted before it ends.
    const TerminationSignals signals;
    if (!installerPathFree(targetFolder.get(), name, installerPath)) {
        return;
    }
    ExtractedInstaller installer = extractInstaller(cabinet, targetFolder.get(), name);
    if (const int termination = pendingTermination(); termination != 0) {
        installer.remove();
        signals.endBy(termination);
    }
    if (!installer.valid()) {
        return;
    }
    const InstallerRun run = runInstaller(installer, installerPath, words, signals,
                                          [&installer] { installer.remove(); });
    installer.remove();
    if (run.termination != 0) {
        signals.endBy(run.termination);
    }
}

}  // namespace korvex::launcher
