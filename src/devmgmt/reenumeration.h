#pragma once

#include "devmgmt/dispatcher.h"

namespace korvex::devmgmt {

// Removes every node of the controllers' HID and then USB hardware IDs, present or
// not, and has the device tree scanned again, so that the right driver binds to
// each controller anew. The results are not looked at: a removal that fails
// leaves its device in place and the rescan still runs.
void reEnumerateKorvexDevices(Dispatcher &dispatcher);

}  // namespace korvex::devmgmt
