#pragma once

#include <sys/types.h>

#include <string>

#include "platform/system/uniquefd.h"

namespace korvex::launcher {

// An installer this launcher created in the target folder. It is read through the
// descriptor kept from its creation, so that nothing put in its place afterwards
// is run or deleted.
class ExtractedInstaller {
public:
    ExtractedInstaller() = default;
    ExtractedInstaller(int targetFolder, std::string name, platform::UniqueFd file);
    ~ExtractedInstaller() { remove(); }
    ExtractedInstaller(ExtractedInstaller &&) = default;
    ExtractedInstaller &operator=(ExtractedInstaller &&) = delete;

    bool valid() const { return file_.valid(); }
    int descriptor() const { return file_.get(); }
    // Deletes the file from the target folder if it is still the one created here.
    void remove();

private:
    int targetFolder_ = -1;
    std::string name_;
    platform::UniqueFd file_;
};

// The installer's modes: only its owner may write it while it is extracted, and
// nobody once it is complete.
inline constexpr mode_t kInstallerModeWhileWritten = 0700;
inline constexpr mode_t kInstallerModeWhenWritten = 0500;

// Deletes what an earlier run of this launcher left at `name` when it was killed
// before it could delete its installer: a regular file of ours with no other name
// and one of the installer's modes, whose lock no running launcher or installer
// holds. Anything else at that name (a link, a folder, a FIFO,
// another owner's file, a file with other modes) is never opened or touched. True
// when nothing is at that name any more.
bool removeLeftoverInstaller(int targetFolder, const std::string &name);

}  // namespace korvex::launcher
