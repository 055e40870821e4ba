/*
 * Builds the tool's version line as plain text and prints it as a coloured banner. The date is the
 * day this source was compiled, so it stays the same until this source is compiled again.
 */
#include "script/versionbanner.h"

#include "script/console.h"

namespace korvex::script {

namespace {

// The compiler's "Mmm dd yyyy".
constexpr const char *kBuildDate = __DATE__;

}  // namespace

std::string versionText() {
    char text[100];
    std::snprintf(text, sizeof text, "KORVEX Flash Update %s - %s", kFlashToolVersion, kBuildDate);
    return text;
}

void printVersionBanner(std::FILE *output) {
    setConsoleColour(output, 9);
    std::fprintf(output, "\n\nKORVEX Flash Update");
    setConsoleColour(output, 11);
    std::fprintf(output, " %s - %s\n", kFlashToolVersion, kBuildDate);
    setConsoleColour(output, 9);
    std::fprintf(output, "%s\n", kLegalNotice);
    std::fprintf(output, "\n\n");
    setConsoleColour(output, 7);
}

}  // namespace korvex::script
