#pragma once

#include <optional>
#include <string>

namespace korvex::test {

// Makes a folder the process's current one for the life of the object, then returns to
// the folder it found; a failure to return ends the process.
class CurrentFolderOverride {
public:
    explicit CurrentFolderOverride(const std::string &folder);
    ~CurrentFolderOverride();
    CurrentFolderOverride(const CurrentFolderOverride &) = delete;
    CurrentFolderOverride &operator=(const CurrentFolderOverride &) = delete;

    // Whether the folder could be entered.
    bool entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_;
};

// Sets (or with a null value clears) one environment variable for the life of the
// object, then restores what it found.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char *name, const char *value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace korvex::test
