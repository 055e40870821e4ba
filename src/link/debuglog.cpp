/*
 * Empties the debug log or adds a line to it, opening and closing the file within each call, so no
 * handle is kept between calls.
 */
#include "link/debuglog.h"

#include <cstdio>

#include "platform/system/paths.h"
#include "platform/system/safefile.h"

namespace korvex::link {

void clearDebugLog() {
    if (std::FILE *file = platform::openLogFileSafely(platform::debugLogPath(),
                                                      platform::LogOpenMode::Truncate)) {
        std::fclose(file);
    }
}

void appendDebugLog(const std::string &text) {
    std::FILE *file =
        platform::openLogFileSafely(platform::debugLogPath(), platform::LogOpenMode::Append);
    // Returning before the printf keeps console and file alike: a line shows up in both or in
    // neither.
    if (file == nullptr) {
        return;
    }
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    std::printf("%s\n", text.c_str());
    std::fprintf(file, "%s\n", text.c_str());
    std::fclose(file);
}

}  // namespace korvex::link
