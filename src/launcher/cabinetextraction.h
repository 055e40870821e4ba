#pragma once

#include <string>

#include "launcher/extractedinstaller.h"

namespace korvex::launcher {

// Extracts the file of the cabinet whose name (without any folder) is exactly
// `installerName` into the target folder, as a new file readable and executable by
// its owner only. Nothing is extracted when the cabinet cannot be read, holds no
// such file, is damaged, or when anything already has that name in the target
// folder (a planted link, or a file someone else put there, is never used).
ExtractedInstaller extractInstaller(const std::string &cabinetPath, int targetFolder,
                                    const std::string &installerName);

}  // namespace korvex::launcher
