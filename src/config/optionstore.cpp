/*
 * Loads the configuration on first use; later calls return the same object.
 */
#include "config/optionstore.h"

namespace korvex::config {

OPTION_FILE &OptionStore::file() {
    if (!file_) {
        file_ = std::make_unique<OPTION_FILE>("");
    }
    return *file_;
}

}  // namespace korvex::config
