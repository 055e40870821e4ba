#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/hive/registry.h"

namespace korvex::model {

// Registry values below the local machine hive. Every operation opens its key,
// works and closes it again. Results are 0 on success, 3 when a key cannot be
// opened for reading, 100 for a type the operation does not handle, else the
// registry's error code.
class QWRegistry {
public:
    static constexpr long kKeyNotOpened = 3;
    static constexpr long kWrongType = 100;
    // Called with the hive's path the first time a write is refused for want of
    // the right to write the hive; the callers of the writes ignore their results,
    // so this is how the user learns that nothing is stored.
    using StoreRefusedHook = std::function<void(const std::string &hivePath)>;

    explicit QWRegistry(const platform::RegistryHive &hive) : hive_(hive) {}

    void setStoreRefusedHook(StoreRefusedHook hook) { storeRefused_ = std::move(hook); }

    // Sets value to -1000 first, so a failed read never looks like a stored value.
    long ReadDWORDValue(uint32_t type, const std::string &keyPath, const std::string &valueName,
                        uint32_t &value);
    // String (1) or binary (3) data up to size bytes; size is set to the bytes read.
    long ReadDataValue(uint32_t type, const std::string &keyPath, const std::string &valueName,
                       uint8_t *buffer, uint32_t &size);
    // openOnly writes only under a key that exists; otherwise the key is created.
    long WriteDWORDValue(const std::string &keyPath, const std::string &valueName, uint32_t value,
                         bool openOnly);
    long WriteDataValue(uint32_t type, const std::string &keyPath, const std::string &valueName,
                        uint32_t value, bool openOnly);
    long WriteDataValue(uint32_t type, const std::string &keyPath, const std::string &valueName,
                        const uint8_t *bytes, uint32_t size);
    long WriteBinaryValue(const std::string &keyPath, const std::string &valueName,
                          const uint8_t *bytes, uint32_t size);

private:
    long OpenKey(const std::string &keyPath);
    long CreateKey(const std::string &keyPath);
    void CloseKey() { key_ = platform::RegistryKey(); }
    // Passes the result on, telling the hook about the first refused write.
    long noteRefusal(long result);

    const platform::RegistryHive &hive_;
    platform::RegistryKey key_;
    StoreRefusedHook storeRefused_;
    bool refusalReported_ = false;
};

}  // namespace korvex::model
