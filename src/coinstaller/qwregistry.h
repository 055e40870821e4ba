#pragma once

#include <cstdint>
#include <string>

#include "platform/hive/registry.h"

namespace korvex::coinstaller {

// The co-installer's own registry access: its values live under the global key,
// and each operation traces itself on standard output.
class QWRegistry {
public:
    static constexpr const char *kGlobalKey = "SOFTWARE\\Quillmoor\\CurrentVersion\\Global";

    explicit QWRegistry(const platform::RegistryHive &hive) : hive_(hive) {}

    // Opens the key with full access; later queries read from it.
    long OpenKey(const std::string &path);
    // A REG_DWORD of the key opened last; kFileNotFound for a value of another type.
    long QueryDWORDValue(const std::string &name, uint32_t &value) const;
    // Creates or opens the global key and sets the value as a REG_DWORD.
    long WriteDWORDValue(const std::string &name, uint32_t value);

private:
    const platform::RegistryHive &hive_;
    platform::RegistryKey key_;
};

}  // namespace korvex::coinstaller
