/*
 * Reads and writes 32-bit registry values, handing the registry's error codes back to the caller.
 * Reading takes two calls: OpenKey fills the key member, and QueryDWORDValue then reads from it.
 * Writing opens the global key by itself, so it needs no earlier OpenKey and leaves the member key
 * as it was.
 */
#include "coinstaller/qwregistry.h"

#include <cstdio>

namespace korvex::coinstaller {

long QWRegistry::OpenKey(const std::string &path) {
    // The size counts the terminating zero, as the path's buffer holds it.
    std::printf("QWRegistry::OpenKey: path: %s size %d\n", path.c_str(),
                static_cast<int>(path.size() + 1));
    return hive_.openKey(path, platform::RegistryAccess::FullAccess, key_);
}

long QWRegistry::QueryDWORDValue(const std::string &name, uint32_t &value) const {
    uint8_t data[4] = {};
    uint32_t size = sizeof data;
    uint32_t type = 0;
    const long result = key_.queryValue(name, &type, data, size);
    if (result != platform::registry_error::kSuccess) {
        return result;
    }
    // Data of the wrong type or size is reported like a missing value, and the caller's variable
    // stays untouched.
    if (type != platform::registry_type::kDWord || size != sizeof data) {
        return platform::registry_error::kFileNotFound;
    }
    // REG_DWORD data is little-endian.
    value = 0;
    // Runs from the highest byte down: the data 01 02 00 00 becomes 0x00000201, which is 513.
    for (int index = 3; index >= 0; --index) {
        value = value << 8 | data[index];
    }
    return result;
}

long QWRegistry::WriteDWORDValue(const std::string &name, uint32_t value) {
    std::printf("QWRegistry::WriteDataValue: REG_DWORD\n");
    std::printf("QWRegistry::WriteDWORDValue: create key %s\n", kGlobalKey);
    // A local key, so a write does not change which key later queries read.
    platform::RegistryKey global;
    const long opened = hive_.createKey(kGlobalKey, global);
    if (opened != platform::registry_error::kSuccess) {
        std::printf("QWRegistry::WriteDWORDValue: unable to open or create key. Error 0x%02x\n",
                    static_cast<unsigned>(opened));
        return opened;
    }
    std::printf("QWRegistry::WriteDWORDValue: setting %s to %d\n", name.c_str(),
                static_cast<int>(value));
    const long result = global.setValue(name, platform::RegistryValue::dword(value));
    std::printf("QWRegistry::WriteDWORDValue: return 0x%02x\n", static_cast<unsigned>(result));
    return result;
}

}  // namespace korvex::coinstaller
