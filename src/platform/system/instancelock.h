#pragma once

#include <string>

#include "platform/system/uniquefd.h"

namespace korvex::platform {

// An exclusive flock on a lock file that marks the one running instance of a program. The
// kernel drops the lock the moment its holder dies, so a killed instance never blocks the
// next start, however long its other traces linger.
class InstanceLock {
public:
    enum class Result {
        Held,    // this process holds the lock now
        Busy,    // a live process holds it
        Failed,  // the lock file cannot be used; error() says why
    };

    explicit InstanceLock(std::string path);

    Result acquire();
    const std::string &path() const { return path_; }
    const std::string &error() const { return error_; }

private:
    Result fail(const char *what, int error);

    std::string path_;
    std::string error_;
    UniqueFd fd_;
};

}  // namespace korvex::platform
