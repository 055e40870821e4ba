#pragma once

#include <memory>

#include "config/optionfile.h"

namespace korvex::config {

// The configuration store of one run: loaded from "default.qwc" in the current folder
// when it is first asked for, then kept for as long as this object lives. The program
// entry keeps one for the whole run; tests make one per device model.
class OptionStore {
public:
    OPTION_FILE &file();

private:
    std::unique_ptr<OPTION_FILE> file_;
};

}  // namespace korvex::config
