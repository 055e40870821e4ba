// korvex-qwc: shows a configuration file as text and builds one from such text.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "config/optionfile.h"
#include "config/optionfilehandle.h"
#include "textbuild.h"
#include "treedump.h"

namespace {

constexpr const char *kUsage =
    "usage: korvex-qwc dump FILE\n"
    "       korvex-qwc build TEXTFILE OUTFILE\n";

int dump(const std::string &fileName) {
    auto source = korvex::config::OptionFileHandle::openForReading(fileName);
    if (source == nullptr) {
        // Messages go to the error stream, so redirected output holds nothing but the dump.
        std::cerr << "korvex-qwc: cannot read " << fileName << '\n';
        return 1;
    }
    // Declared after the handle, so it is destroyed before it.
    const korvex::config::OPTION_FILE store(*source);
    korvex::config::dumpOptionFile(store, std::cout);
    return std::cout.good() ? 0 : 1;
}

int build(const std::string &textName, const std::string &outName) {
    std::ifstream text(textName);
    // Checked before the output is opened, so a mistyped text name does not touch the output file.
    if (!text) {
        std::cerr << "korvex-qwc: cannot read " << textName << '\n';
        return 1;
    }
    auto file = korvex::config::OptionFileHandle::openForWriting(outName);
    if (file == nullptr) {
        std::cerr << "korvex-qwc: cannot write " << outName << '\n';
        return 1;
    }
    std::string error;
    const bool built = korvex::config::buildOptionFile(text, *file, error);
    // The close stands first so that it runs even after a failed build. Its own failure is
    // reported only if the build succeeded, which keeps the builder's more precise message.
    if (!file->close() && built) {
        error = "cannot write " + outName;
    }
    if (!error.empty()) {
        // A half-written file would load as far as it goes; leave none behind.
        std::error_code ignored;
        // The file is already closed here, and the error code overload keeps a failed removal from
        // throwing and hiding the message below.
        std::filesystem::remove(outName, ignored);
        std::cerr << "korvex-qwc: " << textName << ": " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    // Without arguments the command is empty, matches neither case and leads to the usage text.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "dump" && argc == 3) {
        return dump(argv[2]);
    }
    if (command == "build" && argc == 4) {
        return build(argv[2], argv[3]);
    }
    std::fputs(kUsage, stderr);
    return 2;
}
