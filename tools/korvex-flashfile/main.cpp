// korvex-flashfile: makes the flash file of a firmware image for the report or
// the byte flash procedure.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "flashfilewriter.h"

namespace {

constexpr const char *kUsage =
    "usage: korvex-flashfile (--reports | --bytes) --version N --address A\n"
    "                        [--block-size N] [--keep-erased] IMAGE [OUTPUT]\n"
    "  --reports      one block per boot loader report (FlashFile of the Flash table)\n"
    "  --bytes        framed pairs of blocks (FlashFile of the Legacy table)\n"
    "  --version N    the file's version token: the new version for --reports, the\n"
    "                 version the controller must run for --bytes\n"
    "  --address A    where the image's first byte goes (decimal or 0x hex)\n"
    "  --block-size N data bytes per report block, 1 to 59 [32]\n"
    "  --keep-erased  also send the parts of the image that are all 0xFF\n";

// Exit code 2 stands for a wrong command line; files that cannot be read, converted or written
// give 1.
int usage() {
    std::cerr << kUsage;
    return 2;
}

// Base 0 lets strtol read the prefix: "0x1200" is 4608, and a leading zero means octal, so "010"
// is 8. Empty text and trailing characters are refused.
bool parseNumber(const char *text, long &value) {
    char *end = nullptr;
    value = std::strtol(text, &end, 0);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char **argv) {
    enum class Kind { None, Reports, Bytes } kind = Kind::None;
    // Version and address start at -1 so that the check after the loop catches a missing option as
    // well as a negative value.
    long version = -1;
    long address = -1;
    long blockSize = 32;
    korvex::tools::FlashFileOptions options;
    std::string files[2];
    int fileCount = 0;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // An option that needs a value but stands last matches none of its branches and ends in
        // the usage text.
        const bool hasValue = index + 1 < argc;
        if (argument == "--reports" || argument == "--bytes") {
            kind = argument == "--reports" ? Kind::Reports : Kind::Bytes;
        } else if (argument == "--keep-erased") {
            options.keepErased = true;
        } else if (argument == "--version" && hasValue) {
            // The index moves on here, so the loop does not see the value again as a file name.
            if (!parseNumber(argv[++index], version)) {
                return usage();
            }
        } else if (argument == "--address" && hasValue) {
            if (!parseNumber(argv[++index], address)) {
                return usage();
            }
        } else if (argument == "--block-size" && hasValue) {
            if (!parseNumber(argv[++index], blockSize)) {
                return usage();
            }
        } else if (argument.rfind("--", 0) != 0 && fileCount < 2) {
            files[fileCount++] = argument;
        } else {
            return usage();
        }
    }
    // The block size is checked for both kinds, although only the report file uses it.
    if (kind == Kind::None || version < 0 || address < 0 || fileCount == 0 || address > 0xFFFF ||
        blockSize < 1 || blockSize > 59) {
        return usage();
    }
    std::ifstream input(files[0], std::ios::binary);
    if (!input) {
        std::cerr << "korvex-flashfile: cannot read " << files[0] << '\n';
        return 1;
    }
    korvex::tools::FirmwareImage image;
    // Stream buffer iterators take the bytes as they are; formatted reading would skip those that
    // look like white space.
    image.bytes.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    image.startAddress = static_cast<uint32_t>(address);
    image.version = static_cast<int>(version);
    options.reportBlockSize = static_cast<int>(blockSize);
    std::string error;
    const auto text = kind == Kind::Reports ? korvex::tools::reportFlashFile(image, options, error)
                                            : korvex::tools::byteFlashFile(image, options, error);
    // The output file has not been opened yet, so a refused image leaves an existing one
    // untouched.
    if (!text) {
        std::cerr << "korvex-flashfile: " << files[0] << ": " << error << '\n';
        return 1;
    }
    if (fileCount == 1) {
        std::cout << *text;
        return std::cout.good() ? 0 : 1;
    }
    // Binary mode keeps the line ends as a single "\n" on every platform.
    std::ofstream output(files[1], std::ios::binary | std::ios::trunc);
    output << *text;
    // Closing flushes the buffer, so a full disk may show up only here; the check must come after
    // it.
    output.close();
    if (!output) {
        std::cerr << "korvex-flashfile: cannot write " << files[1] << '\n';
        // Leaves no partial flash file behind.
        std::remove(files[1].c_str());
        return 1;
    }
    return 0;
}
