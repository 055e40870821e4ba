#pragma once

#include "platform/hive/registry.h"

namespace korvex::coinstaller {

// Finishes the suite's installation once per machine: the service is stopped,
// installed again and started, the tray application starts when it is registered
// to run at logon, velmora applies the stored double-click settings and has every
// controller reload its stored settings, and "CoInstallAppsLaunched" records that
// all this was done. Without the tray application or the service program in the
// suite folder nothing starts, so the next device installation tries again.
void runLaunchSequence(const platform::RegistryHive &hive);

}  // namespace korvex::coinstaller
