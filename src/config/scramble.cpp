/*
 * Masks a field in place with a repeating key; each call starts at the key's first byte, so a
 * field must be passed whole.
 */
#include "config/scramble.h"

namespace korvex::config {

namespace {
// The added element holds the terminating zero, which never enters the XOR.
constexpr char kScrambleKey[kScrambleKeyLength + 1] = "korvex:option-tree:scramble:key/1";
}  // namespace

void scrambleField(uint8_t *field, size_t length) {
    for (size_t index = 0; index < length; ++index) {
        field[index] ^= static_cast<uint8_t>(kScrambleKey[index % kScrambleKeyLength]);
    }
}

}  // namespace korvex::config
