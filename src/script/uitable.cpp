/*
 * Lets the start-up script set the title, description and revert timeout that the configuration
 * panel shows or uses. Each function reads one argument and stores it in the host's
 * ScriptConfigurations. If the argument cannot be read, the earlier value stays, and nothing is
 * returned to Lua.
 */
#include "script/jxtinterfacelua.h"
#include "script/publishedfunctions.h"
#include "script/scriptarguments.h"

namespace korvex::script {

namespace {

int Lua_SetConfigurationGroupboxText(lua_State *state) {
    ScriptArguments arguments(state);
    if (const auto text = arguments.text()) {
        hostOf(state).configurations().setConfigurationTitle(*text);
    }
    return 0;
}

int Lua_SetConfigurationDescriptionText(lua_State *state) {
    ScriptArguments arguments(state);
    if (const auto text = arguments.text()) {
        hostOf(state).configurations().setConfigurationDescription(*text);
    }
    return 0;
}

int Lua_SetRevertTimeout(lua_State *state) {
    ScriptArguments arguments(state);
    if (const auto seconds = arguments.number()) {
        hostOf(state).configurations().setRevertTimeout(*seconds);
    }
    return 0;
}

}  // namespace

// The null pair ends the list, so new functions go before it.
const luaL_Reg kUiFunctions[] = {
    {"SetConfigurationGroupboxText", Lua_SetConfigurationGroupboxText},
    {"SetConfigurationDescriptionText", Lua_SetConfigurationDescriptionText},
    {"SetRevertTimeout", Lua_SetRevertTimeout},
    {nullptr, nullptr},
};

}  // namespace korvex::script
