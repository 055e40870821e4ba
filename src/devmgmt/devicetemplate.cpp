/*
 * Parses a command word into a template and compares device IDs with it, ignoring case. Parsing
 * strips the prefixes and records the first star's position; the matcher trusts that position to
 * choose between a whole comparison and a wildcard walk, so text and wildcard must change
 * together.
 */
#include "devmgmt/devicetemplate.h"

#include <cctype>

namespace korvex::devmgmt {

namespace {

char folded(char character) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 127
    // can give.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
}

bool sameText(std::string_view first, std::string_view second) {
    if (first.size() != second.size()) {
        return false;
    }
    for (size_t i = 0; i < first.size(); ++i) {
        if (folded(first[i]) != folded(second[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

DeviceTemplate makeDeviceTemplate(std::string_view word) {
    DeviceTemplate deviceTemplate;
    if (!word.empty() && word.front() == '@') {
        deviceTemplate.instanceId = true;
        word.remove_prefix(1);
    }
    // Tested after "@", so "@'A*B" is an instance ID with the literal text "A*B", while "'@X" is a
    // hardware ID "@X". The wildcard stays npos, which makes the star an ordinary character.
    if (!word.empty() && word.front() == '\'') {
        deviceTemplate.text = word.substr(1);
        return deviceTemplate;
    }
    deviceTemplate.text = word;
    deviceTemplate.wildcard = deviceTemplate.text.find('*');
    return deviceTemplate;
}

// The runs between stars are found in turn, each at its first place after the
// previous one; only the last run is tied to the end of the text.
bool matchesTemplate(std::string_view text, const DeviceTemplate &deviceTemplate) {
    const std::string_view pattern = deviceTemplate.text;
    if (deviceTemplate.wildcard == std::string::npos) {
        return sameText(text, pattern);
    }
    size_t mark = deviceTemplate.wildcard;
    if (text.size() < mark || !sameText(text.substr(0, mark), pattern.substr(0, mark))) {
        return false;
    }
    // Everything before scan is used up. For "A*BC*D" on "AXBCYD", scan goes from 1 to 2, where
    // "BC" fits, then to 4, and the final "D" fits the end.
    size_t scan = mark;
    while (mark < pattern.size()) {
        if (pattern[mark] == '*') {
            ++mark;
            continue;
        }
        const size_t nextStar = pattern.find('*', mark);
        if (nextStar == std::string_view::npos) {
            const std::string_view lastRun = pattern.substr(mark);
            // The length test keeps the last run from reusing matched characters: "AB*B" does not
            // match "AB".
            return text.size() - scan >= lastRun.size() &&
                   sameText(text.substr(text.size() - lastRun.size()), lastRun);
        }
        const size_t runLength = nextStar - mark;
        while (scan < text.size() && folded(text[scan]) != folded(pattern[mark])) {
            ++scan;
        }
        if (scan >= text.size()) {
            return false;
        }
        if (!sameText(text.substr(scan, runLength), pattern.substr(mark, runLength))) {
            ++scan;
            continue;
        }
        scan += runLength;
        mark = nextStar;
    }
    // Reached when the pattern ends in a star, which accepts whatever text is left.
    return true;
}

}  // namespace korvex::devmgmt
