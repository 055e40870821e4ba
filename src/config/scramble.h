#pragma once

#include <cstddef>
#include <cstdint>

namespace korvex::config {

inline constexpr size_t kScrambleKeyLength = 33;

// XORs byte i of a field with byte (i mod 33) of the scramble key; applying it twice
// gives the field back, so it both scrambles and descrambles.
void scrambleField(uint8_t *field, size_t length);

}  // namespace korvex::config
