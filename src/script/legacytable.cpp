/*
 * Implements the functions of the script table Legacy, which open and close the link, exchange
 * bytes and commands, access controller RAM and flash by bytes. Arguments come off the Lua stack
 * from the last to the first. A bad argument is answered in different ways: with nil, with 0 or
 * with no result at all, depending on the function.
 */
#include <cstdio>

#include "model/qwdriverinterface.h"
#include "script/flashcalls.h"
#include "script/jxtinterfacelua.h"
#include "script/publishedfunctions.h"
#include "script/scriptarguments.h"
#include "script/scripttables.h"

namespace korvex::script {

namespace {

int Lua_OpenUSB(lua_State *state) {
    lua_pushinteger(state, hostOf(state).link().open());
    return 1;
}

int Lua_CloseUSB(lua_State *state) {
    hostOf(state).link().close();
    return 0;
}

int Lua_SendCharUSB(lua_State *state) {
    JXTInterfaceLua &host = hostOf(state);
    ScriptArguments arguments(state);
    const auto byte = arguments.number();
    if (!byte) {
        std::fprintf(host.output(), "Size error.\n");
        // Nil keeps a missing argument apart from a reply byte, which may itself be 0.
        lua_pushnil(state);
        return 1;
    }
    lua_pushinteger(state, host.link().sendByte(static_cast<uint8_t>(*byte)));
    return 1;
}

int Lua_FlashFile(lua_State *state) {
    const std::string fileName = fileNameArgument(state);
    const std::optional<int> result = flashByBytes(hostOf(state), fileName);
    // Returning no value means that a script assigning the call gets nil, while a finished
    // procedure gives a number.
    if (!result) {
        return 0;
    }
    lua_pushinteger(state, *result);
    return 1;
}

int Lua_SetTimeout(lua_State *state) {
    ScriptArguments arguments(state);
    if (const auto milliseconds = arguments.number()) {
        // The time is cut to 16 bits: 70000 becomes 70000 - 65536 = 4464 milliseconds.
        hostOf(state).deviceModel().setReplyTimeout(static_cast<uint16_t>(*milliseconds));
    }
    // The same 0 is returned whether or not a timeout was set.
    lua_pushinteger(state, 0);
    return 1;
}

// The command bytes one by one, as long as the zero-byte rule makes the command.
int Lua_SendCommand(lua_State *state) {
    JXTInterfaceLua &host = hostOf(state);
    return sendCommandArea(state, [&host](const uint8_t *area, uint8_t *reply) {
        // Starts at 0, so the reply counts as empty unless sendCommand reports some bytes.
        uint32_t count = 0;
        host.link().sendCommand(area, reply, count);
        return static_cast<size_t>(count);
    });
}

int Lua_QueryRAM(lua_State *state) {
    ScriptArguments arguments(state);
    const auto address = arguments.number();
    // The script gets this 0 when the address is missing or when readRam stores nothing.
    uint8_t value = 0;
    if (address) {
        hostOf(state).link().readRam(static_cast<uint8_t>(*address), value);
    }
    lua_pushinteger(state, value);
    return 1;
}

// A script passes the address and then the value, so the value is on top. If either is missing
// nothing is written, and the script is not told.
int Lua_SendRAM(lua_State *state) {
    ScriptArguments arguments(state);
    const auto value = arguments.number();
    const auto address = value ? arguments.number() : std::nullopt;
    if (address) {
        hostOf(state).link().writeRam(static_cast<uint8_t>(*address), static_cast<uint8_t>(*value));
    }
    return 0;
}

}  // namespace

const luaL_Reg kLegacyFunctions[] = {
    {"OpenUSB", Lua_OpenUSB},
    {"CloseUSB", Lua_CloseUSB},
    {"SendCharUSB", Lua_SendCharUSB},
    // The reply is read in both cases.
    {"SendCharUSBNoRx", Lua_SendCharUSB},
    {"FlashFile", Lua_FlashFile},
    {"SetTimeout", Lua_SetTimeout},
    {"SendCommand", Lua_SendCommand},
    {"QueryRAM", Lua_QueryRAM},
    {"SendRAM", Lua_SendRAM},
    {nullptr, nullptr},
};

}  // namespace korvex::script
