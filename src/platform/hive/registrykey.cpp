#include <algorithm>
#include <cstring>

#include "platform/hive/registry.h"
#include "platform/hive/regtextdocument.h"

namespace korvex::platform {

namespace {

// Each value is one line of the hive text: a line break in a name would let
// it start lines of its own.
bool isValidValueName(const std::string &name) {
    return name.find_first_of(std::string_view("\n\r\0", 3)) == std::string::npos;
}

}  // namespace

long RegistryKey::find(std::shared_ptr<const RegTextDocument> &document,
                       const RegTextSection *&section) const {
    if (!isOpen()) {
        return registry_error::kInvalidHandle;
    }
    const long result = hive_->snapshot(document);
    if (result == registry_error::kFileNotFound) {
        return registry_error::kKeyDeleted;
    }
    if (result != registry_error::kSuccess) {
        return result;
    }
    section = document->findSection(path_);
    if (section == nullptr && !document->keyExists(path_)) {
        return registry_error::kKeyDeleted;
    }
    return registry_error::kSuccess;
}

long RegistryKey::changeKey(const KeyChange &change) const {
    if (!isOpen()) {
        return registry_error::kInvalidHandle;
    }
    if (access_ != RegistryAccess::FullAccess) {
        return registry_error::kAccessDenied;
    }
    return hive_->modify([&](RegTextDocument &document) {
        RegTextSection *section = document.findSection(path_);
        if (section == nullptr && !document.keyExists(path_)) {
            return registry_error::kKeyDeleted;
        }
        return change(document, section);
    });
}

long RegistryKey::queryValue(const std::string &name, uint32_t *type, uint8_t *buffer,
                             uint32_t &size) const {
    std::shared_ptr<const RegTextDocument> document;
    const RegTextSection *section = nullptr;
    const long result = find(document, section);
    if (result != registry_error::kSuccess) {
        return result;
    }
    const NamedValue *found = section == nullptr ? nullptr : section->findValue(name);
    if (found == nullptr) {
        return registry_error::kFileNotFound;
    }
    if (type != nullptr) {
        *type = found->value.type;
    }
    const std::vector<uint8_t> &data = found->value.data;
    const auto fullSize = static_cast<uint32_t>(data.size());
    if (buffer == nullptr) {
        size = fullSize;
        return registry_error::kSuccess;
    }
    const uint32_t copied = std::min(size, fullSize);
    std::memcpy(buffer, data.data(), copied);
    const bool fits = fullSize <= size;
    size = fullSize;
    return fits ? registry_error::kSuccess : registry_error::kMoreData;
}

std::optional<RegistryValue> RegistryKey::value(const std::string &name) const {
    std::shared_ptr<const RegTextDocument> document;
    const RegTextSection *section = nullptr;
    if (find(document, section) != registry_error::kSuccess || section == nullptr) {
        return std::nullopt;
    }
    const NamedValue *found = section->findValue(name);
    return found == nullptr ? std::nullopt : std::optional(found->value);
}

long RegistryKey::setValue(const std::string &name, const RegistryValue &value) const {
    if (!isValidValueName(name)) {
        return registry_error::kInvalidParameter;
    }
    return changeKey([&](RegTextDocument &document, RegTextSection *section) {
        (section != nullptr ? *section : document.createKey(path_)).setValue({name, value});
        return registry_error::kSuccess;
    });
}

long RegistryKey::deleteValue(const std::string &name) const {
    return changeKey([&name](RegTextDocument &, RegTextSection *section) {
        return section != nullptr && section->deleteValue(name) ? registry_error::kSuccess
                                                                : registry_error::kFileNotFound;
    });
}

std::vector<std::string> RegistryKey::valueNames() const {
    std::shared_ptr<const RegTextDocument> document;
    const RegTextSection *section = nullptr;
    std::vector<std::string> names;
    if (find(document, section) == registry_error::kSuccess && section != nullptr) {
        for (const SectionEntry &entry : section->entries()) {
            if (entry.isValue) {
                names.push_back(entry.value.name);
            }
        }
    }
    return names;
}

std::vector<std::string> RegistryKey::subkeyNames() const {
    std::shared_ptr<const RegTextDocument> document;
    const RegTextSection *section = nullptr;
    if (find(document, section) != registry_error::kSuccess) {
        return {};
    }
    return document->subkeyNames(path_);
}

}  // namespace korvex::platform
