// setup: the launcher of the suite's installer.

#include <string>
#include <vector>

#include "launcher/setuplauncher.h"

int main(int argc, char **argv) {
    korvex::launcher::runSetupLauncher(std::vector<std::string>(argv + 1, argv + argc));
    return 0;
}
