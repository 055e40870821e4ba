/*
 * Holds the argument handling shared by several script tables: reading a file name, and turning a
 * Lua table into a command area and the reply into a new table. The caller's send function does
 * the actual exchange.
 */
#include "script/scripttables.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "script/jxtinterfacelua.h"
#include "script/scriptarguments.h"

namespace korvex::script {

std::string fileNameArgument(lua_State *state) {
    // With no arguments the index would be 0, so 1 is used and Lua reports argument 1 as the bad
    // one.
    const int last = std::max(lua_gettop(state), 1);
    size_t length = 0;
    const char *name = luaL_checklstring(state, last, &length);
    return std::string(name, length);
}

int sendCommandArea(lua_State *state, const CommandSender &send) {
    ScriptArguments arguments(state);
    const auto count = arguments.number();
    std::optional<std::vector<uint8_t>> bytes;
    if (count && *count != 0 && *count < static_cast<int32_t>(kScriptReportSize)) {
        bytes = arguments.tableBytes(std::max(*count, 0));
    }
    if (!bytes) {
        std::fprintf(hostOf(state).output(), "Table error\n");
        lua_pushnil(state);
        return 1;
    }
    std::array<uint8_t, kScriptReportSize> area{};
    std::array<uint8_t, kScriptReportSize> reply{};
    std::copy(bytes->begin(), bytes->end(), area.begin() + 1);
    // Caps the count at 64, the bytes that remain after byte 0.
    const size_t replyCount = std::min(send(area.data(), reply.data()), kScriptReportSize - 1);
    pushByteTable(state, reply.data() + 1, replyCount);
    return 1;
}

}  // namespace korvex::script
