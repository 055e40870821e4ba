#pragma once

#include <cstdio>

#include "script/luaheaders.h"

namespace korvex::script {

// Lists the Lua stack from the bottom up, headed by message, for script errors.
void dumpstack(lua_State *state, const char *message, std::FILE *output);

}  // namespace korvex::script
