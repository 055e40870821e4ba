#include "servers/xpointer.h"

namespace korvex::emu {

namespace {
const char *const notBuilt =
    "this korvex-emu was built without the X libraries (libx11-dev libxi-dev libxtst-dev)";
}

std::unique_ptr<XPointer> XPointer::startInput(World &, std::string &error) {
    error = notBuilt;
    return nullptr;
}

std::unique_ptr<XPointer> XPointer::startOutput(World &, std::string &error) {
    error = notBuilt;
    return nullptr;
}

}  // namespace korvex::emu
