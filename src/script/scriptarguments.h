#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/luaheaders.h"

namespace korvex::script {

// The arguments of a published function, taken from the top of the Lua stack
// downwards: the last argument a script passed comes first. Each read checks the
// type of the top value and removes it when it fits; a value of another type (or
// none at all) gives nothing and stays, so the caller reports and returns.
class ScriptArguments {
public:
    explicit ScriptArguments(lua_State *state) : state_(state) {}

    // A number, cut to a 32-bit integer.
    std::optional<int32_t> number();
    // A text (a number is not taken as its text).
    std::optional<std::string> text();
    // Entries 1 to count of a table, each cut to its low 8 bits; missing or
    // non-number entries read as 0.
    std::optional<std::vector<uint8_t>> tableBytes(int32_t count);

private:
    bool topIs(int type) const;

    lua_State *state_;
};

// Pushes a new table holding bytes under the keys 1, 2, ...
void pushByteTable(lua_State *state, const uint8_t *bytes, size_t count);

}  // namespace korvex::script
