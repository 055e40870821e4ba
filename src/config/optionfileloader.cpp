#include <string>

#include "config/optionfile.h"
#include "config/optionnode.h"
#include "config/optionpath.h"

namespace korvex::config {

namespace {

// A value as the file stores it: the type code chooses the class, which reads the
// rest. Null where the entries end: nothing left, a type code of 0 or above 5, or a
// value the format cannot hold.
std::unique_ptr<OPTION_DATA_STRUCTURE> readValue(OptionFileHandle &source) {
    uint32_t code = ODS_TYPE_END;
    if (!source.readU32(code)) {
        return nullptr;
    }
    auto value = createValue(code);
    if (value->type() == ODS_TYPE_END || value->read(&source, false) == 0) {
        return nullptr;
    }
    return value;
}

// A length-prefixed name or path. Stored without a terminating zero; one found inside
// ends the text, as it would for the C string it was written from.
bool readText(OptionFileHandle &source, std::string &text) {
    uint32_t length = 0;
    if (!source.readU32(length) || length > source.remaining()) {
        return false;
    }
    std::string stored(length, '\0');
    if (!source.read(stored.data(), stored.size())) {
        return false;
    }
    const size_t zero = stored.find('\0');
    if (zero != std::string::npos) {
        stored.resize(zero);
    }
    text = std::move(stored);
    return true;
}

}  // namespace

void OPTION_FILE::load(OptionFileHandle &source) {
    std::string rootName;
    if (!source.read(header_.leadingBytes.data(), header_.leadingBytes.size()) ||
        !source.read(header_.version.data(), header_.version.size()) ||
        !readText(source, rootName)) {
        return;
    }
    root_->setName(std::move(rootName));
    auto rootValue = readValue(source);
    if (rootValue == nullptr) {
        return;
    }
    root_->setValue(std::move(rootValue));

    std::string path;
    while (readText(source, path) && fitsLongestPath(path, root_->name())) {
        const auto value = readValue(source);
        if (value == nullptr) {
            return;
        }
        insertValue(path, *value);
    }
}

}  // namespace korvex::config
