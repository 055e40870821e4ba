#pragma once

#include <cstdio>
#include <string>

namespace korvex::platform {

enum class LogOpenMode { Truncate, Append };

// Opens a log file in a shared temporary folder without following symbolic links:
// the file is created exclusively, or, when it exists, used only if it is a regular
// file owned by us with a single link. Returns null when it cannot be used safely.
std::FILE *openLogFileSafely(const std::string &path, LogOpenMode mode);

}  // namespace korvex::platform
