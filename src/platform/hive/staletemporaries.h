#pragma once

#include <string>

namespace korvex::platform {

// The name a hive writer gives its temporary copy before renaming it over the hive: the
// hive's name behind a dot, a dot and mkstemp's six characters, in the hive's folder.
std::string temporaryCopyPattern(const std::string &folder, const std::string &hiveName);

// Removes the temporary copies that writers killed mid-write left in `folder`. Only for a
// caller that holds the hive's lock: every live writer makes and renames its copy under it,
// so any copy there is then a dead writer's.
void removeStaleTemporaryCopies(const std::string &folder, const std::string &hiveName);

}  // namespace korvex::platform
