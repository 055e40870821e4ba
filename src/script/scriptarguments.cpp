/*
 * Moves values between the Lua stack and C++ types. The reading methods first ask topIs for the
 * exact Lua type and pop only what fits, so successive calls walk down through a function's
 * arguments.
 */
#include "script/scriptarguments.h"

namespace korvex::script {

bool ScriptArguments::topIs(int type) const {
    // The height is tested first because index -1 is not valid on an empty stack. The type must
    // match exactly, so the text "5" is no number.
    return lua_gettop(state_) > 0 && lua_type(state_, -1) == type;
}

std::optional<int32_t> ScriptArguments::number() {
    if (!topIs(LUA_TNUMBER)) {
        return std::nullopt;
    }
    const auto value = static_cast<int32_t>(lua_tointegerx(state_, -1, nullptr));
    lua_pop(state_, 1);
    return value;
}

std::optional<std::string> ScriptArguments::text() {
    if (!topIs(LUA_TSTRING)) {
        return std::nullopt;
    }
    size_t length = 0;
    const char *characters = lua_tolstring(state_, -1, &length);
    // Copied with its length, which keeps embedded zero bytes, and before the pop, after which Lua
    // may free the text.
    std::string value(characters, length);
    lua_pop(state_, 1);
    return value;
}

std::optional<std::vector<uint8_t>> ScriptArguments::tableBytes(int32_t count) {
    if (!topIs(LUA_TTABLE)) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    // A count of 0 or less gives an empty list, yet the table is still removed.
    for (int32_t key = 1; key <= count; ++key) {
        lua_rawgeti(state_, -1, key);
        // An entry of 300 is stored as 300 - 256 = 44.
        bytes.push_back(static_cast<uint8_t>(lua_tointegerx(state_, -1, nullptr)));
        // Removing the entry puts the table back at -1 for the next read.
        lua_pop(state_, 1);
    }
    lua_pop(state_, 1);
    return bytes;
}

void pushByteTable(lua_State *state, const uint8_t *bytes, size_t count) {
    lua_createtable(state, static_cast<int>(count), 0);
    for (size_t index = 0; index < count; ++index) {
        lua_pushinteger(state, bytes[index]);
        lua_rawseti(state, -2, static_cast<int>(index + 1));
    }
}

}  // namespace korvex::script
