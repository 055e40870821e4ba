#pragma once

#include <cstddef>

#include "platform/hive/registry.h"

namespace korvex::config {

// Writes the Program Files folder into buffer, always zero-terminated and cut to
// size - 1 characters (nothing is written when size is 0). The hive's
// "ProgramFilesPath" under "Software\Microsoft\Windows\CurrentVersion", a string with
// %NAME% references expanded and cut at its first " (x86)", is taken when it is
// set, expands to a non-empty path and fits the buffer; otherwise the platform's
// Program Files folder.
void getProgramFilesPath(const platform::RegistryHive &hive, char *buffer, size_t size);

}  // namespace korvex::config
