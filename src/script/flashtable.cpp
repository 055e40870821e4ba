#include <array>
#include <cstdio>

#include "platform/system/sleeper.h"
#include "script/flashcalls.h"
#include "script/jxtinterfacelua.h"
#include "script/publishedfunctions.h"
#include "script/scriptarguments.h"
#include "script/scripttables.h"

namespace korvex::script {

namespace {

int Lua_FlashFile(lua_State *state) {
    const std::string fileName = fileNameArgument(state);
    // The script learns whether the controller took the firmware: it must not leave
    // the boot loader after a failed flash.
    lua_pushinteger(state, flashByReports(hostOf(state), fileName));
    return 1;
}

// One report with the command bytes after its report number; all 64 reply bytes.
int Lua_SendCommand(lua_State *state) {
    JXTInterfaceLua &host = hostOf(state);
    return sendCommandArea(state, [&host](const uint8_t *report, uint8_t *reply) {
        host.link().sendReport(report, reply);
        return kScriptReportSize - 1;
    });
}

// Sends one report carrying the mode, cut to its low byte, and gives the script byte 3 of the
// reply. Without a number on top nothing is sent and the result is 255.
int Lua_EnterFlash(lua_State *state) {
    JXTInterfaceLua &host = hostOf(state);
    ScriptArguments arguments(state);
    const auto mode = arguments.number();
    if (!mode) {
        std::fprintf(host.output(), "Size error.\n");
        lua_pushinteger(state, 255);
        return 1;
    }
    std::array<uint8_t, kScriptReportSize> report{0x00, 0x55, 0x02, 0xEF,
                                                  static_cast<uint8_t>(*mode)};
    // Zeroed so that reply[3] is defined even if the call stores nothing there.
    std::array<uint8_t, kScriptReportSize> reply{};
    host.link().sendReport(report.data(), reply.data());
    // The pause comes before the return, so the script's next command cannot follow sooner.
    host.sleeper().sleepMs(100);
    lua_pushinteger(state, reply[3]);
    return 1;
}

int Lua_FindDevice(lua_State *state) {
    lua_pushinteger(state, hostOf(state).link().findBootloader());
    return 1;
}

// Does nothing when the host was built without a re-enumeration function.
int Lua_ReEnumerateKORVEX(lua_State *state) {
    hostOf(state).reEnumerate();
    return 0;
}

}  // namespace

const luaL_Reg kFlashFunctions[] = {
    {"FlashFile", Lua_FlashFile},
    {"SendCommand", Lua_SendCommand},
    {"EnterFlash", Lua_EnterFlash},
    {"FindDevice", Lua_FindDevice},
    {"ReEnumerateKORVEX", Lua_ReEnumerateKORVEX},
    {nullptr, nullptr},
};

}  // namespace korvex::script
