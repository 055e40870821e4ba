#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
// Fills reply (kScriptReportSize bytes) for a command area of the same size and
// returns how many reply bytes from byte 1 on go back to the script.
using CommandSender = std::function<size_t(const uint8_t *area, uint8_t *reply)>;
// A SendCommand call: its (table, count) become bytes 1 to count of a zeroed
// command area, which send takes; the reply comes back as a new table. A count of
// 0, 65 or more, or a missing table prints "Table error" and gives nil; a negative
// count sends no command bytes.
int sendCommandArea(lua_State *state, const CommandSender &send);

}  // namespace korvex::script
