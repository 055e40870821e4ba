/*
 * Gives scripts their access to controller selection and to the RAM configuration values. The C
 * functions take their parameters in order through ScriptArguments and hand them to the host's
 * link or its configurations object, which hold the state between calls. Functions that return 0
 * leave the script without a result, and when a parameter is missing they do nothing and print
 * nothing. The table at the end ties the script names to these functions.
 */
#include <cstdio>

#include "script/jxtinterfacelua.h"
#include "script/publishedfunctions.h"
#include "script/scriptarguments.h"

namespace korvex::script {

namespace {

int Lua_GetNumUSBDevices(lua_State *state) {
    lua_pushinteger(state, hostOf(state).link().controllerCount());
    return 1;
}

// The script receives 0 whether or not the index could be read; a mismatch shows only as the
// printed line, and the selection is then left alone.
int Lua_SetUSBDeviceIndex(lua_State *state) {
    JXTInterfaceLua &host = hostOf(state);
    ScriptArguments arguments(state);
    if (const auto index = arguments.number()) {
        host.link().selectController(*index);
    } else {
        std::fprintf(host.output(), "Lua_SetUSBDeviceIndex: parameter mismatch\n");
    }
    lua_pushinteger(state, 0);
    return 1;
}

int Lua_GetUSBDeviceIndex(lua_State *state) {
    lua_pushinteger(state, hostOf(state).link().currentController());
    return 1;
}

int Lua_SetConfigName(lua_State *state) {
    ScriptArguments arguments(state);
    if (const auto name = arguments.text()) {
        hostOf(state).configurations().setConfigName(*name);
    }
    return 0;
}

int Lua_RAMConfig(lua_State *state) {
    ScriptArguments arguments(state);
    const auto value = arguments.number();
    // The address is read only after the value was found, so a call with too few parameters stores
    // nothing.
    const auto address = value ? arguments.number() : std::nullopt;
    if (address) {
        // Scripts give the value first and the address second, the reverse of addRamValue. The
        // cast keeps the low eight bits of the value: RAMConfig(300, 16) passes on 44 for address
        // 16.
        hostOf(state).configurations().addRamValue(static_cast<uint32_t>(*address),
                                                   static_cast<uint8_t>(*value));
    }
    return 0;
}

int Lua_RAMConfigTemp(lua_State *state) {
    ScriptArguments arguments(state);
    const auto value = arguments.number();
    const auto readAddress = value ? arguments.number() : std::nullopt;
    const auto writeAddress = readAddress ? arguments.number() : std::nullopt;
    if (writeAddress) {
        // The script order is value, read address, write address; here the write address goes
        // first.
        hostOf(state).configurations().addRamTempValue(static_cast<uint32_t>(*writeAddress),
                                                       static_cast<uint32_t>(*readAddress),
                                                       static_cast<uint8_t>(*value));
    }
    return 0;
}

int Lua_SetConfigValueString(lua_State *state) {
    ScriptArguments arguments(state);
    const auto which = arguments.number();
    const auto text = which ? arguments.text() : std::nullopt;
    const auto index = text ? arguments.number() : std::nullopt;
    if (index) {
        // The script order is which, text, index, so the two numbers trade places in this call.
        hostOf(state).configurations().setConfigValueString(*index, *text, *which);
    }
    return 0;
}

int Lua_sendRAMConfigValues(lua_State *state) {
    ScriptArguments arguments(state);
    if (const auto index = arguments.number()) {
        hostOf(state).configurations().sendRAMConfigValues(*index);
    }
    return 0;
}

int Lua_queryRAMConfigValues(lua_State *state) {
    ScriptArguments arguments(state);
    if (const auto index = arguments.number()) {
        hostOf(state).configurations().queryRAMConfigValues(*index);
    }
    return 0;
}

// 1 when the last read-back found a value other than the configured one.
int Lua_doesActualValueMatchConfigValue(lua_State *state) {
    lua_pushinteger(state, hostOf(state).configurations().valuesDiffer() ? 1 : 0);
    return 1;
}

}  // namespace

// The pair of null pointers marks the end for code that walks the list.
const luaL_Reg kConfigFunctions[] = {
    {"GetNumUSBDevices", Lua_GetNumUSBDevices},
    {"SetUSBDeviceIndex", Lua_SetUSBDeviceIndex},
    {"GetUSBDeviceIndex", Lua_GetUSBDeviceIndex},
    {"RAMConfig", Lua_RAMConfig},
    {"RAMConfigTemp", Lua_RAMConfigTemp},
    {"SetConfigName", Lua_SetConfigName},
    {"SetConfigValueString", Lua_SetConfigValueString},
    {"queryRAMConfigValues", Lua_queryRAMConfigValues},
    {"doesActualValueMatchConfigValue", Lua_doesActualValueMatchConfigValue},
    {"sendRAMConfigValues", Lua_sendRAMConfigValues},
    {nullptr, nullptr},
};

}  // namespace korvex::script
