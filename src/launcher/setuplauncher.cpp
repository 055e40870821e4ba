/*
 * Works out both folders, then refuses what it can refuse, and only after that extracts, runs and
 * removes the installer. This order means that a return for overlong words or an existing file
 * happens before extraction has been started. One descriptor of the target folder serves both the
 * presence check and the extraction, so the two look at the same directory.
 */
#include "launcher/setuplauncher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "launcher/cabinetextraction.h"
#include "launcher/installerrun.h"
#include "launcher/launcherfolder.h"
#include "platform/paths.h"
#include "platform/platformversion.h"
#include "platform/uniquefd.h"

namespace korvex::launcher {

void runSetupLauncher(const std::vector<std::string> &words) {
    const std::string folder = launcherFolder();
    // The change of folder also decides where the installer runs, because runInstaller uses the
    // current folder.
    if (folder.empty() || chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "setup: cannot find the folder this launcher is in\n");
        return;
    }
    const std::string cabinet = folder + (folder.back() == '/' ? "" : "/") + "korvex.cab";

    const std::string target = platform::commonAppDataDir();
    const platform::UniqueFd targetFolder(open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!targetFolder.valid()) {
        std::fprintf(stderr, "Common Application folder not found.\n");
        return;
    }

    const std::string name = platform::kernelIsSixtyFourBit() ? "setup-amd64.exe" : "setup-x86.exe";
    const std::string installerPath = target + (target.back() == '/' ? "" : "/") + name;
    if (!wordsFit(words)) {
        std::fprintf(stderr,
                     "setup: the words for the installer are longer than %zu characters; "
                     "nothing was run\n",
                     kMaximumWordsLength);
        return;
    }
    // Without following links, a dangling symbolic link under this name counts as present too.
    if (faccessat(targetFolder.get(), name.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
        std::fprintf(stderr,
                     "setup: %s is there already and was not put there by this run; "
                     "nothing was run\n",
                     installerPath.c_str());
        return;
    }

    ExtractedInstaller installer = extractInstaller(cabinet, targetFolder.get(), name);
    if (!installer.valid()) {
        return;
    }
    runInstaller(installer, installerPath, words);
    // Reached whether or not the installer could be started; runInstaller has waited for its end
    // by now.
    installer.remove();
}

}  // namespace korvex::launcher
