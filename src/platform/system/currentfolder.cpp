/*
 * Changes the working directory with chdir(), for all threads at once.
 */
#include "platform/system/currentfolder.h"

#include <unistd.h>

namespace korvex::platform {

bool enterFolder(const std::string &folder) {
    return chdir(folder.c_str()) == 0;
}

}  // namespace korvex::platform
