#pragma once

#include <string>

#include "config/optiondatastructure.h"
#include "config/optionfile.h"
#include "config/optionfilehandle.h"

namespace korvex::config {

// Writes a configuration file in the order the loader reads it: the header, the
// root's name and value, then entries. Each returns false when a write failed; paths
// are written as given, so callers check what the loader would refuse.
bool writeOptionFileStart(OptionFileHandle &file, const OptionFileHeader &header,
                          const std::string &rootName, const OPTION_DATA_STRUCTURE &rootValue);
bool writeOptionFileEntry(OptionFileHandle &file, const std::string &path,
                          const OPTION_DATA_STRUCTURE &value);

}  // namespace korvex::config
