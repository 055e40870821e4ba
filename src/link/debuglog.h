#pragma once

#include <string>

// The debug log file korvex.log in the temporary folder, which scripts write.
// Each call opens the file and closes it again.
namespace korvex::link {

// Creates the file or empties it.
void clearDebugLog();
// Writes the text and a line end to standard output and to the file; when the file
// cannot be opened safely the text is dropped from both.
void appendDebugLog(const std::string &text);

}  // namespace korvex::link
