#pragma once

#include <string>

namespace korvex::platform {

// Makes folder the process's current folder, against which every relative name the
// process opens from then on is resolved; false when it cannot be entered.
bool enterFolder(const std::string &folder);

}  // namespace korvex::platform
