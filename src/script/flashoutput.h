#pragma once

#include <iosfwd>
#include <string>

#include "script/flashtransport.h"

namespace korvex::script {

// printf-style output onto a stream.
void writeFormatted(std::ostream &stream, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// A bar of width - 7 characters, "#" for the part done and "-" for the rest,
// followed by the percentage done.
std::string progressBar(int width, int done, int total);

// The bar, ended with a carriage return so that the next one overwrites it;
// written only when debugLevel is not 0.
void writeProgressBar(const FlashConsole &console, int width, int done, int total);

}  // namespace korvex::script
