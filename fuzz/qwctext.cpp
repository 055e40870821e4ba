// Feeds arbitrary text to korvex-qwc's builder. What it builds is loaded and dumped, and the
// dump built and dumped again must give the same text, as the tool promises.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "config/optionfile.h"
#include "config/optionfilehandle.h"
#include "textbuild.h"
#include "treedump.h"

namespace {

const std::string &scratchFile() {
    static const std::string path = [] {
        const char *folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                              "/korvex-fuzz-qwc.XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
        }
        return pattern;
    }();
    return path;
}

// Builds the text into the scratch file and dumps what the loader makes of it; false when
// the builder refused the text.
bool buildAndDump(const std::string &text, std::string &dump) {
    auto file = korvex::config::OptionFileHandle::openForWriting(scratchFile());
    if (file == nullptr) {
        return false;
    }
    std::istringstream lines(text);
    std::string error;
    const bool built = korvex::config::buildOptionFile(lines, *file, error);
    if (!file->close() || !built) {
        return false;
    }
    const korvex::config::OPTION_FILE store(scratchFile());
    std::ostringstream dumped;
    korvex::config::dumpOptionFile(store, dumped);
    dump = dumped.str();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string first;
    if (!buildAndDump(std::string(reinterpret_cast<const char *>(data), size), first)) {
        return 0;
    }
    std::string second;
    if (!buildAndDump(first, second) || second != first) {
        __builtin_trap();
    }
    return 0;
}
