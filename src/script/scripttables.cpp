#include "script/scripttables.h"

#include <algorithm>
#include <cstdio>

#include "script/jxtinterfacelua.h"
#include "script/scriptarguments.h"

namespace korvex::script {

std::string fileNameArgument(lua_State *state) {
    const int last = std::max(lua_gettop(state), 1);
    size_t length = 0;
    const char *name = luaL_checklstring(state, last, &length);
    return std::string(name, length);
}

std::optional<std::vector<uint8_t>> commandArguments(lua_State *state) {
    ScriptArguments arguments(state);
    const auto count = arguments.number();
    std::optional<std::vector<uint8_t>> bytes;
    if (count && *count != 0 && *count < static_cast<int32_t>(kScriptReportSize)) {
        bytes = arguments.tableBytes(std::max(*count, 0));
    }
    if (!bytes) {
        std::fprintf(hostOf(state).output(), "Table error\n");
        lua_pushnil(state);
    }
    return bytes;
}

}  // namespace korvex::script
