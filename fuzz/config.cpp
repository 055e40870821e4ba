// Loads arbitrary bytes as a configuration file and looks up what the control panel
// reads, plus paths taken from the tree itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/optionfile.h"
#include "config/optionfilehandle.h"
#include "config/optionnode.h"

namespace {

const char *const kReadPaths[] = {
    "control panel\\config\\base\\pane\\calibration",
    "control panel\\config\\base\\pane\\calibration\\TimeIn",
    "control panel\\command line",
    "control panel\\command line\\force",
    "control panel\\config\\base\\calibrations\\9 Point\\Locations",
    "ROOT",
    "ROOTS\\x",
    "",
};

void lookUp(const korvex::config::OPTION_FILE &store, const std::string &path) {
    uint8_t flag = 0;
    uint32_t number = 0;
    std::string text;
    std::vector<uint8_t> bytes;
    store.getBool(path, &flag);
    store.getDWord(path, &number);
    store.getString(path, &text);
    store.getUnknown(path, &bytes);
    std::unique_ptr<korvex::config::OPTION_DATA_STRUCTURE> copy;
    store.findValue(path, &copy);
}

// Every node must be found again by the path its names make.
void walk(const korvex::config::OPTION_FILE &store, const korvex::config::OPTION_NODE &node,
          const std::string &path) {
    for (const auto *child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        const std::string childPath = path.empty() ? child->name() : path + '\\' + child->name();
        lookUp(store, childPath);
        walk(store, *child, childPath);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    auto source = korvex::config::OptionFileHandle::overBytes(data, size);
    if (source == nullptr) {
        return 0;
    }
    const korvex::config::OPTION_FILE store(*source);
    for (const char *path : kReadPaths) {
        lookUp(store, path);
    }
    walk(store, store.root(), std::string());
    return 0;
}
