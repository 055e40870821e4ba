/*
 * Formats printf-style text for a stream and draws a one-line progress bar with it.
 * writeProgressBar builds the line with progressBar, sends it through writeFormatted and flushes,
 * since text without a newline could otherwise sit in the buffer.
 */
#include "script/flashoutput.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <vector>

namespace korvex::script {

void writeFormatted(std::ostream &stream, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    // Measuring uses up its own copy of the list, because arguments must be intact for the second
    // pass; an empty text or a format error writes nothing.
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length > 0) {
        std::vector<char> text(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, arguments);
        stream.write(text.data(), length);
    }
    va_end(arguments);
}

std::string progressBar(int width, int done, int total) {
    // Width 80 leaves 73 characters; 1 of 3 rounds up to (73 + 2) / 3 = 25 marks and 48 dashes.
    // done must lie within 0 to total.
    const int length = std::max(0, width - 7);
    // A total of 0 counts as all done rather than dividing by it.
    const int filled = total > 0 ? (length * done + total - 1) / total : length;
    const double percent = total > 0 ? 100.0 * done / total : 100.0;
    char figure[32];
    std::snprintf(figure, sizeof figure, "%3.1f%%", percent);
    return std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(length - filled), '-') + figure;
}

void writeProgressBar(const FlashConsole &console, int width, int done, int total) {
    if (console.debugLevel != 0) {
        writeFormatted(console.out, "%s\r", progressBar(width, done, total).c_str());
        console.out.flush();
    }
}

}  // namespace korvex::script
