#pragma once

#include <string>

#include "platform/system/uniquefd.h"

namespace korvex::coinstaller {

// The machine-wide lock around the launch sequence: two controllers plugged in
// together start two co-installers, and only one of them may find the sequence not
// yet done and run it. The lock file lies beside the hive and is never removed;
// the kernel drops the lock when its holder dies.
class LaunchLock {
public:
    // Waits until the lock is ours; held() tells whether it could be taken at all.
    explicit LaunchLock(const std::string &hivePath);

    bool held() const { return file_.valid(); }

private:
    platform::UniqueFd file_;
};

}  // namespace korvex::coinstaller
