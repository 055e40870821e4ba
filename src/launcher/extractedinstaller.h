#pragma once

#include <sys/types.h>

#include <string>

#include "platform/uniquefd.h"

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

}  // namespace korvex::launcher
