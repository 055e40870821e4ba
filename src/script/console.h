#pragma once

#include <cstdio>

// The console as scripts see it: keys read through termios, and the text colours
// of the flash tool's banner as ANSI sequences.
namespace korvex::script {

// The next key, waiting for it on a terminal. Without a terminal it never waits:
// a byte already waiting on standard input, else 0.
int consoleGetch();
// Non-zero when a key (or, without a terminal, a byte) is waiting.
int consoleKbhit();
// Console colour numbers of the banner (7 grey, 9 light blue, 11 light cyan); only
// on a terminal, so redirected output stays plain text.
void setConsoleColour(std::FILE *output, int colour);

}  // namespace korvex::script
