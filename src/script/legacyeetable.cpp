#include <cstdio>

#include "script/controllereeprom.h"
#include "script/jxtinterfacelua.h"
#include "script/publishedfunctions.h"
#include "script/scriptarguments.h"

namespace korvex::script {

namespace {

// The answer to a missing argument in the functions with one numeric result, except CreateKey,
// which answers its failures with 0.
constexpr int kNoValue = 255;

// Returns the result count that Lua expects, so that a function can end with this call.
int pushNumber(lua_State *state, lua_Integer number) {
    lua_pushinteger(state, number);
    return 1;
}

int Lua_FindKey(lua_State *state) {
    ScriptArguments arguments(state);
    const auto key = arguments.number();
    if (!key) {
        return pushNumber(state, kNoValue);
    }
    ControllerEeprom eeprom(hostOf(state));
    // Keys are one byte: the cast keeps the low 8 bits, so 258 looks up key 2.
    return pushNumber(state, EepromKeyStore(eeprom).findKey(static_cast<uint8_t>(*key)));
}

// Gives two results on each path, either a table and its size or nil and 0. A missing argument and
// a key without data look the same to the script.
int Lua_ReadKey(lua_State *state) {
    ScriptArguments arguments(state);
    const auto key = arguments.number();
    std::vector<uint8_t> data;
    if (key) {
        ControllerEeprom eeprom(hostOf(state));
        data = EepromKeyStore(eeprom).readKey(static_cast<uint8_t>(*key));
    }
    if (data.empty()) {
        lua_pushnil(state);
        lua_pushinteger(state, 0);
        return 2;
    }
    pushByteTable(state, data.data(), data.size());
    lua_pushinteger(state, static_cast<lua_Integer>(data.size()));
    return 2;
}

int Lua_CreateKey(lua_State *state) {
    JXTInterfaceLua &host = hostOf(state);
    ScriptArguments arguments(state);
    const auto size = arguments.number();
    if (!size) {
        std::fprintf(host.output(), "Size error.\n");
        return pushNumber(state, 0);
    }
    const auto data = *size >= 1 && *size <= 254 ? arguments.tableBytes(*size) : std::nullopt;
    if (!data) {
        std::fprintf(host.output(), "Table error\n");
        return pushNumber(state, 0);
    }
    const auto key = arguments.number();
    // 255 (or -1, which is 255 as a byte) is the end marker, not a key.
    if (!key || *key < 0 || *key > EepromKeyStore::kLargestKey) {
        std::fprintf(host.output(), "KeyID Error\n");
        return pushNumber(state, 0);
    }
    ControllerEeprom eeprom(host);
    return pushNumber(state, EepromKeyStore(eeprom).createKey(static_cast<uint8_t>(*key), *data));
}

// The result of deleteKey goes to the script unchanged; 255 also stands for a missing argument.
int Lua_DeleteKey(lua_State *state) {
    ScriptArguments arguments(state);
    const auto key = arguments.number();
    if (!key) {
        return pushNumber(state, kNoValue);
    }
    ControllerEeprom eeprom(hostOf(state));
    return pushNumber(state, EepromKeyStore(eeprom).deleteKey(static_cast<uint8_t>(*key)));
}

int Lua_ReadEEPROM(lua_State *state) {
    ScriptArguments arguments(state);
    const auto address = arguments.number();
    if (!address) {
        return pushNumber(state, kNoValue);
    }
    ControllerEeprom eeprom(hostOf(state));
    return pushNumber(state, eeprom.read(static_cast<uint8_t>(*address)));
}

// A script passes the address first and the value second, so the value is read first.
int Lua_WriteEEPROM(lua_State *state) {
    ScriptArguments arguments(state);
    const auto value = arguments.number();
    // Without a value the address is not tried, and one test of address covers both arguments.
    const auto address = value ? arguments.number() : std::nullopt;
    if (!address) {
        return pushNumber(state, kNoValue);
    }
    ControllerEeprom eeprom(hostOf(state));
    // Both numbers are cut to their low 8 bits, so address 256 writes to address 0.
    eeprom.write(static_cast<uint8_t>(*address), static_cast<uint8_t>(*value));
    return pushNumber(state, 0);
}

int Lua_UserEEStart(lua_State *state) {
    ControllerEeprom eeprom(hostOf(state));
    return pushNumber(state, eeprom.userAreaStart());
}

int Lua_UserEEEnd(lua_State *state) {
    ControllerEeprom eeprom(hostOf(state));
    return pushNumber(state, eeprom.userAreaEnd());
}

}  // namespace

const luaL_Reg kLegacyEEFunctions[] = {
    {"FindKey", Lua_FindKey},
    {"ReadKey", Lua_ReadKey},
    {"CreateKey", Lua_CreateKey},
    {"DeleteKey", Lua_DeleteKey},
    {"ReadEEPROM", Lua_ReadEEPROM},
    {"WriteEEPROM", Lua_WriteEEPROM},
    {"UserEEStart", Lua_UserEEStart},
    {"UserEEEnd", Lua_UserEEEnd},
    {nullptr, nullptr},
};

}  // namespace korvex::script
