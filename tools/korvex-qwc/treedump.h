#pragma once

#include <ostream>

#include "config/optionfile.h"

namespace korvex::config {

// Writes the loaded store as text: the header, the version, the root, then one line
// per node in tree order with its path below the root.
void dumpOptionFile(const OPTION_FILE &store, std::ostream &text);

}  // namespace korvex::config
