#pragma once

#include <functional>
#include <string>
#include <vector>

#include "launcher/extractedinstaller.h"
#include "launcher/terminationsignals.h"

namespace korvex::launcher {

// The installer's words may join to this many characters at most (one space
// between words), the room the installer's command line has.
inline constexpr size_t kMaximumWordsLength = 199;

// The length of the words joined with one space between each two.
size_t joinedLength(const std::vector<std::string> &words);

struct InstallerRun {
    bool started = false;
    // The termination signal that ended the wait early, or 0.
    int termination = 0;
};

// Runs the installer with the words (no shell; `path` is what it is told its name
// is) in the current folder and waits until it has ended. The installer gets
// standard input, output and error and nothing else of ours. A termination signal
// while it runs calls `terminated` at once; one sent to us alone (not by the
// terminal, which signals the installer too) is passed on to the installer, and
// the wait goes on until the installer has ended or a second signal comes.
InstallerRun runInstaller(const ExtractedInstaller &installer, const std::string &path,
                          const std::vector<std::string> &words, const TerminationSignals &signals,
                          const std::function<void()> &terminated);

}  // namespace korvex::launcher
