/*
 * Splits paths at separators and compares names with ASCII case folding. The views in a PathStep
 * point into the caller's text, which must outlive them; a walk hands each step's rest back to
 * firstComponent until more is false.
 */
#include "config/optionpath.h"

#include <algorithm>

namespace korvex::config {

namespace {
char foldCharacter(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}
}  // namespace

PathStep firstComponent(std::string_view path) {
    const size_t separator = path.find_first_of(kPathSeparators);
    if (separator == std::string_view::npos) {
        return PathStep{path, false, {}};
    }
    // Just one separator is consumed, so "a//b" yields "a", an empty component and then "b".
    return PathStep{path.substr(0, separator), true, path.substr(separator + 1)};
}

std::string foldName(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), foldCharacter);
    return folded;
}

bool namesEqual(std::string_view left, std::string_view right) {
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char a, char b) { return foldCharacter(a) == foldCharacter(b); });
}

bool isQualified(std::string_view path, std::string_view rootName) {
    return path.size() >= rootName.size() && namesEqual(path.substr(0, rootName.size()), rootName);
}

bool fitsLongestPath(std::string_view path, std::string_view rootName) {
    // With the root "ROOT" a relative path may have 194 characters, since 4 + 1 + 194 = 199; a
    // qualified one may use all 199.
    const size_t length =
        isQualified(path, rootName) ? path.size() : rootName.size() + 1 + path.size();
    return length <= kLongestPath;
}

}  // namespace korvex::config
