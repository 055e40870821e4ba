/*
 * Copies the text from left to right, replacing each complete percent reference by its variable's
 * value on the way.
 */
#include "config/environmentstrings.h"

#include <cstdlib>

namespace korvex::config {

std::string expandEnvironmentStrings(std::string_view text) {
    std::string expanded;
    size_t position = 0;
    while (position < text.size()) {
        const size_t opening = text.find('%', position);
        // Without an opening sign the closing one becomes npos too, so the single test below
        // covers both cases.
        const size_t closing =
            opening == std::string_view::npos ? opening : text.find('%', opening + 1);
        if (closing == std::string_view::npos) {
            expanded.append(text.substr(position));
            break;
        }
        expanded.append(text.substr(position, opening - position));
        const std::string name(text.substr(opening + 1, closing - opening - 1));
        // "%%" has an empty name and is kept as it stands.
        const char *value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value != nullptr) {
            expanded.append(value);
        } else {
            expanded.append(text.substr(opening, closing - opening + 1));
        }
        // Scanning goes on behind the reference, so a percent sign inside an inserted value is not
        // expanded again.
        position = closing + 1;
    }
    return expanded;
}

}  // namespace korvex::config
