/*
 * Holds a tree of named configuration values and answers typed queries by path. A constructor
 * makes a bare root and then loads a file into it. Every query goes through lookup, which
 * completes the path with the root's name where needed; the typed getters then also demand the
 * matching value class. Queries return the value's type code, with 0 for failure, and insertion
 * places values in the same tree.
 */
#include "config/optionfile.h"

#include "config/optionnode.h"
#include "config/optionpath.h"

namespace korvex::config {

namespace {
constexpr const char *kDefaultFileName = "default.qwc";
// Insertion always puts this in front of a relative path, whatever the root is
// called now; its first component stands for the root and is not compared.
constexpr const char *kInsertionRootName = "ROOT";

// The root carries an empty value, so code that looks at a node's value finds one here too.
std::unique_ptr<OPTION_NODE> makeRoot() {
    return std::make_unique<OPTION_NODE>(kInsertionRootName,
                                         std::make_unique<OPTION_DATA_STRUCTURE>());
}
}  // namespace

OPTION_FILE::OPTION_FILE(const std::string &fileName) : root_(makeRoot()) {
    auto source = OptionFileHandle::openForReading(fileName.empty() ? kDefaultFileName : fileName);
    // A named file that can't be opened is replaced by the default one. If that fails as well, the
    // tree remains a bare root and no error is reported.
    if (source == nullptr) {
        source = OptionFileHandle::openForReading(kDefaultFileName);
    }
    if (source != nullptr) {
        load(*source);
    }
}

OPTION_FILE::OPTION_FILE(OptionFileHandle &source) : root_(makeRoot()) {
    load(source);
}

OPTION_FILE::~OPTION_FILE() = default;

const OPTION_NODE &OPTION_FILE::root() const {
    return *root_;
}

const OPTION_NODE *OPTION_FILE::lookup(const std::string &path) const {
    const std::string &rootName = root_->name();
    // The root's name takes part in the check because it may be put in front of the path below.
    if (!fitsLongestPath(path, rootName)) {
        return nullptr;
    }
    if (isQualified(path, rootName)) {
        return root_->find(path);
    }
    // With a root called "ROOT", the path "A\B" is searched as "ROOT\A\B".
    return root_->find(rootName + '\\' + path);
}

template <typename Value>
const Value *OPTION_FILE::valueAt(const std::string &path) const {
    const OPTION_NODE *node = lookup(path);
    // The cast gives null both for a node without a value and for a value of another class, so a
    // DWord is never handed out as a Bool.
    return node == nullptr ? nullptr : dynamic_cast<const Value *>(node->value());
}

uint32_t OPTION_FILE::findValue(const std::string &path,
                                std::unique_ptr<OPTION_DATA_STRUCTURE> *copy) const {
    const OPTION_NODE *node = lookup(path);
    if (node == nullptr || node->value() == nullptr) {
        return 0;
    }
    // The caller owns the copy. A value of type 0 is copied too, although the returned 0 then
    // looks like a failed search.
    if (copy != nullptr) {
        *copy = cloneValue(*node->value());
    }
    return node->value()->type();
}

// The result tells a stored false (3, with *out set to 0) from a missing value (0, with *out
// unchanged). A null out fails before any search; the other getters work the same way.
uint32_t OPTION_FILE::getBool(const std::string &path, uint8_t *out) const {
    const auto *value = out == nullptr ? nullptr : valueAt<ODS_Bool>(path);
    if (value == nullptr) {
        return 0;
    }
    *out = value->value();
    return ODS_TYPE_BOOL;
}

uint32_t OPTION_FILE::getDWord(const std::string &path, uint32_t *out) const {
    const auto *value = out == nullptr ? nullptr : valueAt<ODS_DWord>(path);
    if (value == nullptr) {
        return 0;
    }
    *out = value->value();
    return ODS_TYPE_DWORD;
}

uint32_t OPTION_FILE::getString(const std::string &path, std::string *out) const {
    const auto *value = out == nullptr ? nullptr : valueAt<ODS_String>(path);
    if (value == nullptr) {
        return 0;
    }
    *out = value->text();
    return ODS_TYPE_STRING;
}

uint32_t OPTION_FILE::getUnknown(const std::string &path, std::vector<uint8_t> *out) const {
    const auto *value = out == nullptr ? nullptr : valueAt<ODS_Unknown>(path);
    if (value == nullptr) {
        return 0;
    }
    *out = value->bytes();
    return ODS_TYPE_UNKNOWN;
}

void OPTION_FILE::insertValue(const std::string &path, const OPTION_DATA_STRUCTURE &value) {
    // Tested against the root's present name, as in lookup, so both methods sort a path the same
    // way.
    if (isQualified(path, root_->name())) {
        root_->insert(path, value);
    } else {
        root_->insert(std::string(kInsertionRootName) + '\\' + path, value);
    }
}

}  // namespace korvex::config
