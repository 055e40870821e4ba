/*
 * Reads and writes single registry values by key path, opening the key, doing one operation and
 * closing it again in each call. All calls share the one key_ member, so one operation must finish
 * before the next begins. Results are the hive's codes or this class's own for a wrong type or an
 * unopened key. Writes also pass their result through noteRefusal, while reads do not.
 */
#include "model/qwregistry.h"

#include "link/littleendian.h"

namespace korvex::model {

namespace {
// As an unsigned number this is 4294966296. A stored value could equal it, so callers must judge
// by the returned code and not by the value.
constexpr uint32_t kUnreadDWord = static_cast<uint32_t>(-1000);
}  // namespace

long QWRegistry::OpenKey(const std::string &keyPath) {
    return hive_.openKey(keyPath, platform::RegistryAccess::FullAccess, key_);
}

long QWRegistry::CreateKey(const std::string &keyPath) {
    return hive_.createKey(keyPath, key_);
}

// Passes the result through unchanged and calls the hook at most once per object. The flag is set
// before the call, so a hook that itself causes a refused write is not entered again. Without a
// hook the flag stays clear, and a hook installed later still hears of the next refusal.
long QWRegistry::noteRefusal(long result) {
    if (result == platform::registry_error::kAccessDenied && !refusalReported_ && storeRefused_) {
        refusalReported_ = true;
        storeRefused_(hive_.filePath());
    }
    return result;
}

long QWRegistry::ReadDWORDValue(uint32_t type, const std::string &keyPath,
                                const std::string &valueName, uint32_t &value) {
    // Set before any check, so every failing path overwrites the caller's earlier value. A caller
    // that wants to keep its old value must read into a temporary.
    value = kUnreadDWord;
    if (type != platform::registry_type::kDWord) {
        return kWrongType;
    }
    if (OpenKey(keyPath) != platform::registry_error::kSuccess) {
        return kKeyNotOpened;
    }
    uint8_t data[4] = {};
    uint32_t size = sizeof data;
    uint32_t storedType = 0;
    const long result = key_.queryValue(valueName, &storedType, data, size);
    CloseKey();
    if (result == platform::registry_error::kSuccess) {
        value = link::loadU32(data);
    }
    return result;
}

long QWRegistry::ReadDataValue(uint32_t type, const std::string &keyPath,
                               const std::string &valueName, uint8_t *buffer, uint32_t &size) {
    // Ends the buffer at its first byte, so a caller that treats it as text finds an empty string
    // when the read fails early. A null or zero-sized buffer is left alone.
    if (buffer != nullptr && size > 0) {
        buffer[0] = 0;
    }
    if (type != platform::registry_type::kBinary && type != platform::registry_type::kString) {
        return kWrongType;
    }
    if (OpenKey(keyPath) != platform::registry_error::kSuccess) {
        return kKeyNotOpened;
    }
    uint32_t storedType = 0;
    const long result = key_.queryValue(valueName, &storedType, buffer, size);
    CloseKey();
    return result;
}

long QWRegistry::WriteDWORDValue(const std::string &keyPath, const std::string &valueName,
                                 uint32_t value, bool openOnly) {
    // With openOnly a missing key makes the write fail and nothing is created; otherwise the key
    // is created when needed.
    const long opened = openOnly ? OpenKey(keyPath) : CreateKey(keyPath);
    if (opened != platform::registry_error::kSuccess) {
        return noteRefusal(opened);
    }
    const long result = key_.setValue(valueName, platform::RegistryValue::dword(value));
    CloseKey();
    return noteRefusal(result);
}

long QWRegistry::WriteDataValue(uint32_t type, const std::string &keyPath,
                                const std::string &valueName, uint32_t value, bool openOnly) {
    // This overload takes a number and accepts only the DWORD type; the one below takes bytes and
    // accepts only the binary type. Both refuse other types before touching the hive.
    if (type != platform::registry_type::kDWord) {
        return kWrongType;
    }
    return WriteDWORDValue(keyPath, valueName, value, openOnly);
}

long QWRegistry::WriteDataValue(uint32_t type, const std::string &keyPath,
                                const std::string &valueName, const uint8_t *bytes, uint32_t size) {
    if (type != platform::registry_type::kBinary) {
        return kWrongType;
    }
    return WriteBinaryValue(keyPath, valueName, bytes, size);
}

long QWRegistry::WriteBinaryValue(const std::string &keyPath, const std::string &valueName,
                                  const uint8_t *bytes, uint32_t size) {
    // There is no open-only choice here: a binary write creates its key when it is absent.
    const long opened = CreateKey(keyPath);
    if (opened != platform::registry_error::kSuccess) {
        return noteRefusal(opened);
    }
    std::vector<uint8_t> data;
    // Null bytes store an empty value whatever size says; otherwise size bytes must be readable
    // from the pointer.
    if (bytes != nullptr) {
        data.assign(bytes, bytes + size);
    }
    const long result = key_.setValue(valueName, platform::RegistryValue::binary(std::move(data)));
    CloseKey();
    return noteRefusal(result);
}

}  // namespace korvex::model
