/*
 * Drives the dispatcher with fixed command lines to remove the controllers' device nodes and scan
 * for them again; no line holds "-r", so none of them triggers a restart.
 */
#include "devmgmt/reenumeration.h"

#include "platform/devicetree/devicetree.h"
#include "platform/system/systemrestart.h"

namespace korvex::devmgmt {

void reEnumerateKorvexDevices(Dispatcher &dispatcher) {
    const char *const removeHid[] = {"", "remove", "HID\\VID_2B6F&PID_0001"};
    const char *const removeUsb[] = {"", "-remove", "USB\\VID_2B6F&PID_0001"};
    const char *const rescan[] = {"gandrel.exe", "-rescan"};
    // Each count must equal its array's length.
    dispatcher.run(3, removeHid);
    dispatcher.run(3, removeUsb);
    dispatcher.run(2, rescan);
}

void reEnumerateSystemControllers() {
    const auto tree = platform::makeSystemDeviceTree();
    Dispatcher dispatcher(*tree, platform::restartSystem);
    reEnumerateKorvexDevices(dispatcher);
}

}  // namespace korvex::devmgmt
