#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/luaheaders.h"
#include "script/scriptlink.h"

// Argument forms that more than one table's functions share.
namespace korvex::script {

// The file name of a FlashFile call: a text, or a number taken as its text;
// anything else raises Lua's "bad argument" error.
std::string fileNameArgument(lua_State *state);
// (table, count) of a SendCommand call: the table's entries 1 to count; a count
// of 0, 65 or more, or a missing table prints "Table error" and leaves nil as the
// result on the stack. A negative count gives no command bytes.
std::optional<std::vector<uint8_t>> commandArguments(lua_State *state);

}  // namespace korvex::script
