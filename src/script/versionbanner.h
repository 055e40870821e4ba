#pragma once

#include <cstdio>
#include <string>

namespace korvex::script {

inline constexpr const char *kFlashToolVersion = "2.7.0";
inline constexpr const char *kLegalNotice =
    "Copyright (c) Orvent Corporation. All rights reserved.";

// "KORVEX Flash Update 2.7.0 - <build date>", at most 99 characters.
std::string versionText();
// The coloured banner that Version() prints.
void printVersionBanner(std::FILE *output);

}  // namespace korvex::script
