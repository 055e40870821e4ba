#include "app/decimalvalue.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace korvex::app {

std::optional<int> readDecimal(const std::string &text) {
    const char *start = text.c_str();
    char *end = nullptr;
    // strtol reads exactly what "%d" reads and saturates instead of overflowing.
    const long value = std::strtol(start, &end, 10);
    if (end == start) {
        return std::nullopt;
    }
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

}  // namespace korvex::app
