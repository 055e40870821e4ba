/*
 * Cuts the two pieces of text by which hidpathlookup.cpp matches an interface to a driver entry;
 * plain string work without device access.
 */
#include "link/hidpathtext.h"

#include <cctype>

namespace korvex::link {

std::optional<std::string> parentInstancePrefix(const std::string &hidPath) {
    static const std::string kProductTag = "pid_0001";
    const size_t tag = hidPath.find(kProductTag);
    if (tag == std::string::npos) {
        return std::nullopt;
    }
    // For "pid_0001#7&1a2b&0&0000#" the cut starts at the 7 and gives "7&1a2b&0". A path that ends
    // right after the tag puts start past its end and gives none.
    const size_t start = tag + kProductTag.size() + 1;  // skip the separator
    if (start > hidPath.size()) {
        return std::nullopt;
    }
    const size_t end = hidPath.find("&00");
    if (end == std::string::npos) {
        return hidPath.substr(start);
    }
    if (end < start) {
        return std::nullopt;
    }
    return hidPath.substr(start, end - start);
}

std::optional<uint32_t> driverInstanceNumber(const std::string &driverValue) {
    const size_t backslash = driverValue.find("\\0");
    if (backslash == std::string::npos) {
        return std::nullopt;
    }
    uint32_t number = 0;
    // Starts on the zero just found, so at least one digit is read: "\0003" gives 3.
    for (size_t position = backslash + 1;
         position < driverValue.size() &&
         std::isdigit(static_cast<unsigned char>(driverValue[position]));
         ++position) {
        number = number * 10 + static_cast<uint32_t>(driverValue[position] - '0');
    }
    return number;
}

}  // namespace korvex::link
