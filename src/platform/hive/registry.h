#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvex::platform {

// Error codes as the Windows registry functions return them, so that callers
// can pass them on unchanged.
namespace registry_error {
inline constexpr long kSuccess = 0;
inline constexpr long kFileNotFound = 2;   // key or value does not exist
inline constexpr long kAccessDenied = 5;   // hive not writable for a full-access open
inline constexpr long kInvalidHandle = 6;  // operation on a key that is not open
inline constexpr long kInvalidParameter = 87;
inline constexpr long kMoreData = 234;           // value larger than the caller's buffer
inline constexpr long kRegistryIoFailed = 1016;  // the hive file could not be read or written
inline constexpr long kKeyDeleted = 1018;        // the open key was deleted meanwhile
}  // namespace registry_error

// Value types of the hive, numbered as REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD and
// REG_MULTI_SZ are.
namespace registry_type {
inline constexpr uint32_t kString = 1;
inline constexpr uint32_t kExpandString = 2;
inline constexpr uint32_t kBinary = 3;
inline constexpr uint32_t kDWord = 4;
inline constexpr uint32_t kMultiString = 7;
}  // namespace registry_type

struct RegistryValue {
    uint32_t type = registry_type::kBinary;
    // Raw data as Windows stores it: a DWORD is 4 little-endian bytes, a string is
    // its 8-bit text followed by one zero byte.
    std::vector<uint8_t> data;

    static RegistryValue dword(uint32_t value);
    static RegistryValue string(const std::string &text);
    static RegistryValue binary(std::vector<uint8_t> bytes);
};

enum class RegistryAccess {
    Read,        // needs read permission on the hive
    FullAccess,  // KEY_ALL_ACCESS: needs write permission on the hive as well
};

class RegistryHive;
class RegTextDocument;
class RegTextSection;

// An open key. Opening checks that the key exists (or creates it) and that the
// hive grants the access asked for; every value operation then goes to the file.
class RegistryKey {
public:
    RegistryKey() = default;
    bool isOpen() const { return hive_ != nullptr; }
    const std::string &path() const { return path_; }

    // Queries a value. `size` is the caller's buffer size on entry and the bytes
    // stored on return; a value larger than the buffer fills it and returns kMoreData,
    // with `size` set to the value's full size. A null buffer just reports the size.
    long queryValue(const std::string &name, uint32_t *type, uint8_t *buffer, uint32_t &size) const;
    std::optional<RegistryValue> value(const std::string &name) const;
    // Names may not hold line breaks or zero bytes (kInvalidParameter): the hive is
    // a line-based text file. An empty name is the key's default value.
    long setValue(const std::string &name, const RegistryValue &value) const;
    long deleteValue(const std::string &name) const;

    std::vector<std::string> valueNames() const;
    std::vector<std::string> subkeyNames() const;

private:
    friend class RegistryHive;
    RegistryKey(const RegistryHive *hive, std::string path, RegistryAccess access)
        : hive_(hive), path_(std::move(path)), access_(access) {}

    // The key's section in the current tree; null when the key exists only
    // through its subkeys. kKeyDeleted when the key is gone.
    long find(std::shared_ptr<const RegTextDocument> &document,
              const RegTextSection *&section) const;
    using KeyChange = std::function<long(RegTextDocument &, RegTextSection *)>;
    // Runs `change` within a locked rewrite of the hive, on the key's section (null
    // while the key exists only through its subkeys); kKeyDeleted when it is gone.
    long changeKey(const KeyChange &change) const;

    const RegistryHive *hive_ = nullptr;
    std::string path_;
    RegistryAccess access_ = RegistryAccess::Read;
};

// The hive file that stands for HKEY_LOCAL_MACHINE (see the platform notes in the
// README). Key paths and value names compare case-insensitively and are given
// below the hive, such as "SOFTWARE\Quillmoor\CurrentVersion\Global".
// Every write is a locked read-modify-write of the whole file, so several
// processes can share one hive without losing each other's updates.
class RegistryHive {
public:
    // The hive named by KORVEX_REGISTRY, or /var/lib/korvex/registry.reg.
    RegistryHive();
    explicit RegistryHive(std::string filePath);
    ~RegistryHive();
    RegistryHive(const RegistryHive &) = delete;
    RegistryHive &operator=(const RegistryHive &) = delete;

    const std::string &filePath() const { return filePath_; }

    // RegOpenKeyEx: the key must exist.
    long openKey(const std::string &path, RegistryAccess access, RegistryKey &key) const;
    // RegCreateKeyEx: creates the key and its missing parents, always full access.
    long createKey(const std::string &path, RegistryKey &key) const;
    // Removes the key together with all its subkeys.
    long deleteKey(const std::string &path) const;

    // Replaces the whole hive with the parsed text (tests and the emulator seed it).
    long importText(const std::string &regText) const;
    // The hive as .reg text, as it is on disk now; empty when it cannot be read.
    std::string exportText() const;

    // How often the hive file was parsed; lookups of an unchanged file use the tree
    // parsed before. For tests.
    uint64_t parseCount() const;
    // How often the hive file was opened to see whether it changed (registryoperation.h
    // says when that is needed). For tests and benchmarks.
    uint64_t fileOpenCount() const;

private:
    friend class RegistryKey;
    using Change = std::function<long(RegTextDocument &)>;
    // The tree as the file holds it now, or the error that kept it from being read.
    long snapshot(std::shared_ptr<const RegTextDocument> &document) const;
    // Locked read-modify-write of the file; nothing is written unless `change`
    // returns kSuccess.
    long modify(const Change &change) const;
    long checkAccess(RegistryAccess access) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string filePath_;
};

}  // namespace korvex::platform
