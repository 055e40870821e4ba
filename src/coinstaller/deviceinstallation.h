#pragma once

#include <cstdio>

#include "coinstaller/coinstallerinterface.h"

namespace korvex::coinstaller {

// Calls a co-installer as Windows device installation does when a device is
// installed for the first time: install the device (before, and after when the
// co-installer asks for it), finish the new-device wizard, then run the
// finish-install action if the co-installer requested one. Prints every call and
// its result on `output`. False when a call failed the installation.
bool installDevice(KorvexCoInstallerEntry &coInstaller, std::FILE *output);

}  // namespace korvex::coinstaller
