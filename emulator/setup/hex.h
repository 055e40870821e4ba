#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvex::emu {

std::string toHex(const uint8_t *data, size_t length);
inline std::string toHex(const std::vector<uint8_t> &data) {
    return toHex(data.data(), data.size());
}
// Accepts upper and lower case; spaces are ignored. Odd lengths or other characters fail.
std::optional<std::vector<uint8_t>> fromHex(const std::string &text);

}  // namespace korvex::emu
