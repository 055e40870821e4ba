#pragma once

#include <optional>
#include <string>

namespace korvex::app {

// Reads an option value the way sscanf's "%d" does: leading white space and a sign
// are accepted, anything after the digits is ignored, and a value with no number at
// its start is unreadable (nullopt). Values beyond the int range are clamped to it
// rather than wrapped, so a huge number can never turn into an accepted one.
std::optional<int> readDecimal(const std::string &text);

}  // namespace korvex::app
