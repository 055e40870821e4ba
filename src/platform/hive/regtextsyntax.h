#pragma once

#include <string_view>

namespace korvex::platform {

// Blanks around the lines of a registry export; a carriage return counts, as
// files edited on Windows end their lines with one.
inline std::string_view trimmed(std::string_view text) {
    const std::string_view blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A line that goes on in the next one.
inline bool endsWithContinuation(std::string_view line) {
    const std::string_view content = trimmed(line);
    return !content.empty() && content.back() == '\\';
}

}  // namespace korvex::platform
