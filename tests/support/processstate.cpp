/*
 * Each guard records the process-wide state it finds, changes it, and puts the old state back in
 * its destructor, so nested guards must end in reverse order.
 */
#include "support/processstate.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace korvex::test {

CurrentFolderOverride::CurrentFolderOverride(const std::string &folder) {
    char directory[PATH_MAX];
    // If the current folder cannot be read, the destructor goes to the root instead.
    previous_ = getcwd(directory, sizeof directory) != nullptr ? directory : "/";
    entered_ = chdir(folder.c_str()) == 0;
}

CurrentFolderOverride::~CurrentFolderOverride() {
    // Whatever ran next would resolve its names in the wrong folder.
    if (chdir(previous_.c_str()) != 0) {
        std::fprintf(stderr, "cannot return to %s\n", previous_.c_str());
        std::abort();
    }
}

EnvironmentOverride::EnvironmentOverride(const char *name, const char *value) : name_(name) {
    // Copied before the change, since setenv may invalidate the pointer getenv returned.
    if (const char *previous = std::getenv(name)) {
        previous_ = previous;
    }
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

EnvironmentOverride::~EnvironmentOverride() {
    if (previous_) {
        setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

}  // namespace korvex::test
