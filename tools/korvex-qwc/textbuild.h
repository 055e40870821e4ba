#pragma once

#include <istream>
#include <string>

#include "config/optionfilehandle.h"

namespace korvex::config {

// Writes the configuration file that the text describes, entry by entry in the
// text's order. False with error ("line N: ...") at the first line that is not
// understood, a path the file cannot hold, or a failed write.
bool buildOptionFile(std::istream &text, OptionFileHandle &file, std::string &error);

}  // namespace korvex::config
