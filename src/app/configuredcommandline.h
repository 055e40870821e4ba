#pragma once

#include <string>
#include <vector>

namespace korvex::app {

inline constexpr size_t kConfiguredLineLength = 199;
inline constexpr size_t kConfiguredWordCount = 9;

// The words of the command line an installer configured: the program word, a
// space and the configured text, cut to 199 characters, split at spaces (runs of
// spaces give no empty words) and limited to the first nine words.
std::vector<std::string> configuredCommandLine(const std::string &programWord,
                                               const std::string &commandLineText);

}  // namespace korvex::app
