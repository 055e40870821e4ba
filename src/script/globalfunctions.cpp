#include <cstdio>
#include <string>

#include "link/debuglog.h"
#include "platform/system/sleeper.h"
#include "script/console.h"
#include "script/jxtinterfacelua.h"
#include "script/publishedfunctions.h"
#include "script/scriptarguments.h"
#include "script/versionbanner.h"

namespace korvex::script {

namespace {

int Lua_Sleep(lua_State *state) {
    ScriptArguments arguments(state);
    // A negative time becomes 0 before the unsigned cast, which would otherwise turn -1 into a
    // pause of weeks. Without a number there is no call at all.
    if (const auto milliseconds = arguments.number()) {
        hostOf(state).sleeper().sleepMs(*milliseconds > 0 ? static_cast<unsigned>(*milliseconds)
                                                          : 0U);
    }
    return 0;
}

int Lua_Debug(lua_State *state) {
    JXTInterfaceLua &host = hostOf(state);
    ScriptArguments arguments(state);
    if (const auto level = arguments.number()) {
        host.setDebugLevel(*level);
    } else {
        // A bad argument does not keep the previous level: it sets level 1, the same as at script
        // start.
        host.setDebugLevel(1);
        std::fprintf(host.output(), "DebugOutput error.\n");
    }
    return 0;
}

int Lua_DebugString(lua_State *state) {
    ScriptArguments arguments(state);
    if (const auto text = arguments.text()) {
        // What the script has printed so far is flushed before the log entry is made, and stdout
        // after it, so buffered text does not fall out of order.
        std::fflush(hostOf(state).output());
        link::appendDebugLog(*text);
        std::fflush(stdout);
    }
    return 0;
}

int Lua_GetArgs(lua_State *state) {
    const JXTInterfaceLua &host = hostOf(state);
    const std::vector<std::string> &words = host.scriptArguments();
    // The table is returned even when there are no words, so a script can take its length without
    // testing for nil.
    lua_createtable(state, static_cast<int>(words.size()), 0);
    for (size_t index = 0; index < words.size(); ++index) {
        if (host.debugLevel() > 0) {
            std::fprintf(host.output(),
                         "Lua_GetArgs: Command argument %d with value %s passed to lua script.\n",
                         static_cast<int>(index), words[index].c_str());
        }
        lua_pushstring(state, words[index].c_str());
        // Lua arrays start at 1: word 0 goes under key 1, although the message above counts from
        // 0. lua_rawseti also pops the word, leaving the table on top.
        lua_rawseti(state, -2, static_cast<int>(index + 1));
    }
    return 1;
}

int Lua_SetReturn(lua_State *state) {
    JXTInterfaceLua &host = hostOf(state);
    ScriptArguments arguments(state);
    if (const auto value = arguments.number()) {
        host.setScriptResult(*value);
    } else {
        // A call without a number overwrites an earlier result with 0.
        host.setScriptResult(0);
        std::fprintf(host.output(), "SetReturn error.\n");
    }
    return 0;
}

int Lua_Version(lua_State *state) {
    const JXTInterfaceLua &host = hostOf(state);
    // Only the printed banner depends on the debug level; the two texts are returned in either
    // case.
    if (host.debugLevel() > 0) {
        printVersionBanner(host.output());
    }
    lua_pushstring(state, versionText().c_str());
    lua_pushstring(state, kLegalNotice);
    return 2;
}

int Lua_getch(lua_State *state) {
    // Flushed before waiting for a key, so that a prompt without a newline is visible.
    std::fflush(hostOf(state).output());
    lua_pushinteger(state, consoleGetch());
    return 1;
}

int Lua_kbhit(lua_State *state) {
    lua_pushinteger(state, consoleKbhit());
    return 1;
}

}  // namespace

const luaL_Reg kGlobalFunctions[] = {
    {"Sleep", Lua_Sleep},     {"Debug", Lua_Debug},         {"DebugString", Lua_DebugString},
    {"GetArgs", Lua_GetArgs}, {"SetReturn", Lua_SetReturn}, {"Version", Lua_Version},
    {"getch", Lua_getch},     {"kbhit", Lua_kbhit},         {nullptr, nullptr},
};

}  // namespace korvex::script
