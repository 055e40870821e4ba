#pragma once

#include <string>
#include <vector>

namespace korvex::platform {

// The sysfs `authorized` attributes that removals set to 0, kept between runs so
// that a rescan authorises exactly those again and never a device that someone
// else (a USB policy daemon, an administrator) deauthorised on purpose. Entries
// are paths relative to the sysfs root.
class DeauthorizationRecord {
public:
    explicit DeauthorizationRecord(std::string path) : path_(std::move(path)) {}

    bool add(const std::string &entry, std::string &error) const;
    // The entries; an absent record is empty. A record that another user could have
    // written is refused, since root acts on it.
    bool read(std::vector<std::string> &entries, std::string &error) const;
    // Keeps only these entries; none removes the record.
    bool replace(const std::vector<std::string> &entries, std::string &error) const;

private:
    std::string path_;
};

}  // namespace korvex::platform
