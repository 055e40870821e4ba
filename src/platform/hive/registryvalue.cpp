#include "platform/hive/registry.h"

namespace korvex::platform {

RegistryValue RegistryValue::dword(uint32_t value) {
    return {registry_type::kDWord,
            {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
             static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)}};
}

RegistryValue RegistryValue::string(const std::string &text) {
    RegistryValue value{registry_type::kString, std::vector<uint8_t>(text.begin(), text.end())};
    value.data.push_back(0);
    return value;
}

RegistryValue RegistryValue::binary(std::vector<uint8_t> bytes) {
    return {registry_type::kBinary, std::move(bytes)};
}

}  // namespace korvex::platform
