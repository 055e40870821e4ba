#include "platform/hive/registry.h"
#include "platform/hive/regtext.h"
#include "platform/hive/regtextfile.h"
#include "platform/system/paths.h"

namespace korvex::platform {

namespace {

// A path names keys below the machine key, separated by single backslashes; it
// goes into a section header line, so it may not break that line.
bool isValidKeyPath(const std::string &path) {
    if (path.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) {
        return false;
    }
    return path.empty() ||
           (path.front() != '\\' && path.back() != '\\' && path.find("\\\\") == std::string::npos);
}

}  // namespace

struct RegistryHive::Impl {
    explicit Impl(std::string path) : file(std::move(path)) {}
    RegTextFile file;
};

RegistryHive::RegistryHive() : RegistryHive(registryHivePath()) {}

RegistryHive::RegistryHive(std::string filePath)
    : impl_(std::make_unique<Impl>(filePath)), filePath_(std::move(filePath)) {}

RegistryHive::~RegistryHive() = default;

long RegistryHive::snapshot(std::shared_ptr<const RegTextDocument> &document) const {
    return impl_->file.load(document);
}

long RegistryHive::modify(const Change &change) const {
    return impl_->file.update(change);
}

long RegistryHive::checkAccess(RegistryAccess access) const {
    return access == RegistryAccess::FullAccess ? impl_->file.checkWritableOnce()
                                                : registry_error::kSuccess;
}

long RegistryHive::openKey(const std::string &path, RegistryAccess access, RegistryKey &key) const {
    if (!isValidKeyPath(path)) {
        return registry_error::kInvalidParameter;
    }
    std::shared_ptr<const RegTextDocument> document;
    long result = snapshot(document);
    if (result != registry_error::kSuccess) {
        return result;
    }
    if (!document->keyExists(path)) {
        return registry_error::kFileNotFound;
    }
    result = checkAccess(access);
    if (result != registry_error::kSuccess) {
        return result;
    }
    key = RegistryKey(this, path, access);
    return registry_error::kSuccess;
}

long RegistryHive::createKey(const std::string &path, RegistryKey &key) const {
    if (!isValidKeyPath(path)) {
        return registry_error::kInvalidParameter;
    }
    // Opening an existing key must not rewrite the file: every rewrite makes all
    // other processes parse the hive again.
    std::shared_ptr<const RegTextDocument> document;
    long result = snapshot(document);
    if (result == registry_error::kSuccess && document->keyExists(path)) {
        result = checkAccess(RegistryAccess::FullAccess);
    } else if (result == registry_error::kSuccess || result == registry_error::kFileNotFound) {
        result = modify([&path](RegTextDocument &changed) {
            changed.createKey(path);
            return registry_error::kSuccess;
        });
    }
    if (result == registry_error::kSuccess) {
        key = RegistryKey(this, path, RegistryAccess::FullAccess);
    }
    return result;
}

long RegistryHive::deleteKey(const std::string &path) const {
    if (path.empty() || !isValidKeyPath(path)) {
        return registry_error::kInvalidParameter;
    }
    std::shared_ptr<const RegTextDocument> document;
    const long result = snapshot(document);
    if (result != registry_error::kSuccess) {
        return result;
    }
    return modify([&path](RegTextDocument &changed) {
        return changed.deleteKey(path) ? registry_error::kSuccess : registry_error::kFileNotFound;
    });
}

long RegistryHive::importText(const std::string &regText) const {
    RegTextDocument imported = parseRegText(regText);
    return modify([&imported](RegTextDocument &changed) {
        changed = std::move(imported);
        return registry_error::kSuccess;
    });
}

std::string RegistryHive::exportText() const {
    std::shared_ptr<const RegTextDocument> document;
    const long result = snapshot(document);
    if (result == registry_error::kFileNotFound) {
        return writeRegText(RegTextDocument());
    }
    return result == registry_error::kSuccess ? writeRegText(*document) : std::string();
}

uint64_t RegistryHive::parseCount() const {
    return impl_->file.parseCount();
}

uint64_t RegistryHive::fileOpenCount() const {
    return impl_->file.fileOpenCount();
}

}  // namespace korvex::platform
