#pragma once

#include <initializer_list>
#include <string>

#include "devmgmt/dispatcher.h"

namespace korvex::test {

struct CapturedRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the dispatcher on the words and keeps what it wrote to each stream.
CapturedRun runCommands(platform::DeviceTree &tree, std::initializer_list<const char *> words,
                        const devmgmt::Dispatcher::Restart &restart = {});

}  // namespace korvex::test
