// gandrel: the device-management commands for a technician at the shell.
#include <string>
#include <vector>

#include "devmgmt/dispatcher.h"
#include "platform/devicetree/devicetree.h"
#include "platform/system/systemrestart.h"

int main(int argc, char **argv) {
    // The commands name the program after its last backslash, as Windows paths go;
    // here the folder ends at a slash.
    const std::string invoked = argc > 0 ? argv[0] : "gandrel";
    const std::string programName = invoked.substr(invoked.rfind('/') + 1);
    std::vector<const char *> words(argv, argv + argc);
    if (words.empty()) {
        words.push_back(programName.c_str());
    } else {
        words[0] = programName.c_str();
    }
    const auto tree = korvex::platform::makeSystemDeviceTree();
    korvex::devmgmt::Dispatcher dispatcher(*tree, korvex::platform::restartSystem);
    return dispatcher.run(static_cast<int>(words.size()), words.data());
}
