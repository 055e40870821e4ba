#pragma once

#include <string>
#include <string_view>

namespace korvex::devmgmt {

// One word of a device command: a hardware ID, or after "@" a device instance ID;
// after "'" the rest is literal, otherwise its first "*" makes it a wildcard.
struct DeviceTemplate {
    std::string text;
    bool instanceId = false;
    size_t wildcard = std::string::npos;  // position of the first '*' in text
};

DeviceTemplate makeDeviceTemplate(std::string_view word);

// Compares without regard to case; a wildcard template's stars stand for any run.
bool matchesTemplate(std::string_view text, const DeviceTemplate &deviceTemplate);

}  // namespace korvex::devmgmt
