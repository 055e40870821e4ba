/*
 * Serialises a configuration piece by piece: one call for the start, then one for each entry, with
 * no entry count or end marker written here.
 */
#include "config/optionfilewriter.h"

namespace korvex::config {

namespace {
bool writeText(OptionFileHandle &file, const std::string &text) {
    // The length counts bytes without a terminating zero: "ROOT" is stored as 4 followed by its
    // four letters.
    return file.writeU32(static_cast<uint32_t>(text.size())) &&
           file.write(text.data(), text.size());
}
}  // namespace

bool writeOptionFileStart(OptionFileHandle &file, const OptionFileHeader &header,
                          const std::string &rootName, const OPTION_DATA_STRUCTURE &rootValue) {
    // The chain stops at the first failed write, so a false result can leave a partly written
    // file.
    return file.write(header.leadingBytes.data(), header.leadingBytes.size()) &&
           file.write(header.version.data(), header.version.size()) && writeText(file, rootName) &&
           rootValue.write(&file, false) != 0;
}

bool writeOptionFileEntry(OptionFileHandle &file, const std::string &path,
                          const OPTION_DATA_STRUCTURE &value) {
    return writeText(file, path) && value.write(&file, false) != 0;
}

}  // namespace korvex::config
