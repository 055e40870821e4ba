#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvex::config {

// Path components are separated by any one of backslash, full stop and slash.
inline constexpr std::string_view kPathSeparators = "\\./";
// The longest path the file can hold, counting the root's name and a separator put
// in front of a relative path.
inline constexpr size_t kLongestPath = 199;

struct PathStep {
    std::string_view component;  // up to the first separator
    bool more = false;           // a separator follows the component
    std::string_view rest;       // after that one separator
};

PathStep firstComponent(std::string_view path);

// Names compare with ASCII letters folded to lower case, other bytes as they are.
std::string foldName(std::string_view name);
bool namesEqual(std::string_view left, std::string_view right);

// A path is qualified when it begins with the root's name over the length of that name.
bool isQualified(std::string_view path, std::string_view rootName);
bool fitsLongestPath(std::string_view path, std::string_view rootName);

}  // namespace korvex::config
