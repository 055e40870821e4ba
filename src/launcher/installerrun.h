#pragma once

#include <string>
#include <vector>

#include "launcher/extractedinstaller.h"

namespace korvex::launcher {

// The installer's words may join to this many characters at most (one space
// between words), the room the installer's command line has.
inline constexpr size_t kMaximumWordsLength = 199;

bool wordsFit(const std::vector<std::string> &words);

// Runs the installer with the words (no shell; `path` is what it is told its name
// is) in the current folder and waits until it has ended. False when it could not
// be started.
bool runInstaller(const ExtractedInstaller &installer, const std::string &path,
                  const std::vector<std::string> &words);

}  // namespace korvex::launcher
