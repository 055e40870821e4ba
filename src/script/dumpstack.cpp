/*
 * Prints a Lua stack to a C stream, one line per slot with its index, type name and value. Each
 * slot's type tag is read first and picks the accessor that fits it, so the listing leaves the
 * stack as it was.
 */
#include "script/dumpstack.h"

namespace korvex::script {

void dumpstack(lua_State *state, const char *message, std::FILE *output) {
    std::fprintf(output, "dumpstack -- %s\n", message);
    const int top = lua_gettop(state);
    for (int index = 1; index <= top; ++index) {
        const int type = lua_type(state, index);
        std::fprintf(output, "%3d%10s\t", index, lua_typename(state, type));
        switch (type) {
            case LUA_TNIL:
                std::fprintf(output, "%s\n", "nil");
                break;
            case LUA_TBOOLEAN:
                std::fprintf(output, "%s\n", lua_toboolean(state, index) ? "true" : "false");
                break;
            case LUA_TNUMBER:
                std::fprintf(output, "%g\n", lua_tonumberx(state, index, nullptr));
                break;
            // lua_tolstring rewrites a number in place as a string, so it is called here for real
            // strings only. The "%s" stops at an embedded zero byte.
            case LUA_TSTRING:
                std::fprintf(output, "\"%s\"\n", lua_tolstring(state, index, nullptr));
                break;
            default:
                std::fprintf(output, "%p\n", lua_topointer(state, index));
                break;
        }
    }
    std::fprintf(output, "dumpstack -- END\n");
}

}  // namespace korvex::script
