#include "script/jxtinterfacelua.h"

#include <QtGlobal>
#include <utility>

#include "script/dumpstack.h"
#include "script/publishedfunctions.h"

namespace korvex::script {

namespace {

// Its address is the key under which the state's registry holds its host.
const char kHostKey = 0;

void registerTable(lua_State *state, const char *name, const luaL_Reg *functions) {
    // Leaves the table on the stack, as scripts' error listings show.
    luaL_openlib(state, name, functions, 0);
}

}  // namespace

// The stack is left as it was found, so the script's last argument is still on top for
// ScriptArguments. The state must have been through publishFunctions, because the pointer is used
// without a test.
JXTInterfaceLua &hostOf(lua_State *state) {
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kHostKey);
    auto *host = static_cast<JXTInterfaceLua *>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return *host;
}

// configurations_ receives the host while state_ and the members declared after it are not yet
// initialised, so its constructor must not call back into the host.
JXTInterfaceLua::JXTInterfaceLua(model::QWDriverInterface &deviceModel, platform::Sleeper &sleeper,
                                 ReEnumeration reEnumeration, std::FILE *output)
    : deviceModel_(deviceModel),
      sleeper_(sleeper),
      reEnumeration_(std::move(reEnumeration)),
      output_(output),
      link_(deviceModel),
      configurations_(*this) {}

JXTInterfaceLua::~JXTInterfaceLua() {
    // Closing runs the finalizers of Lua objects, which may still call published functions, so it
    // must happen while the members exist.
    closeScriptHost();
}

void JXTInterfaceLua::reEnumerate() const {
    if (reEnumeration_) {
        reEnumeration_();
    }
}

// The host pointer must be in the registry before script code runs, since hostOf depends on it.
// The six registerTable calls leave six tables on the stack, which runStartupScript clears later.
void JXTInterfaceLua::publishFunctions() {
    lua_pushlightuserdata(state_, this);
    lua_rawsetp(state_, LUA_REGISTRYINDEX, &kHostKey);

    registerTable(state_, "Flash", kFlashFunctions);
    // Scripts of other hosts expect it; nothing here reads it.
    lua_pushlightuserdata(state_, this);
    lua_setglobal(state_, "FlashData");
    for (const luaL_Reg *function = kGlobalFunctions; function->name != nullptr; ++function) {
        lua_pushcclosure(state_, function->func, 0);
        lua_setglobal(state_, function->name);
    }
    registerTable(state_, "config", kConfigFunctions);
    registerTable(state_, "Legacy", kLegacyFunctions);
    registerTable(state_, "ui", kUiFunctions);
    registerTable(state_, "LegacyEE", kLegacyEEFunctions);
    registerTable(state_, "Driver", kDriverFunctions);
}

void JXTInterfaceLua::reportError() {
    std::fprintf(output_, "Lua Script Error\n");
    // An error value that is neither text nor number gives null here and an empty heading below.
    const char *message = lua_tolstring(state_, -1, nullptr);
    dumpstack(state_, message != nullptr ? message : "", output_);
    std::fflush(output_);
}

bool JXTInterfaceLua::runStartupScript(const std::string &fileName) {
    closeScriptHost();
    // Reset before the script runs, so that levels and results it sets itself survive the start.
    debugLevel_ = 1;
    scriptResult_ = 0;
    scriptArguments_.clear();

    state_ = luaL_newstate();
    if (state_ == nullptr) {
        return false;
    }
    luaL_openlibs(state_);
    publishFunctions();
    link_.selectController(0);

    // Loading only compiles the file; a missing file or a syntax error is therefore reported
    // without any of it having run.
    bool succeeded = luaL_loadfilex(state_, fileName.c_str(), nullptr) == LUA_OK;
    if (succeeded) {
        succeeded = lua_pcallk(state_, 0, LUA_MULTRET, 0, 0, nullptr) == LUA_OK;
    }
    if (!succeeded) {
        reportError();
    }
    // Drops the published tables, the script's results and any error message, so later handler
    // calls start from an empty stack.
    lua_settop(state_, 0);
    std::fflush(output_);
    if (!succeeded) {
        closeScriptHost();
    }
    return succeeded;
}

void JXTInterfaceLua::closeScriptHost() {
    if (state_ != nullptr) {
        lua_close(state_);
        // The null pointer makes a second close harmless and turns later callHandler calls into a
        // plain 0.
        state_ = nullptr;
    }
}

lua_Number JXTInterfaceLua::callHandler(const char *name,
                                        std::initializer_list<lua_Integer> arguments) {
    if (state_ == nullptr) {
        return 0;
    }
    const int base = lua_gettop(state_);
    lua_getglobal(state_, name);
    const int handlerType = lua_type(state_, -1);
    for (const lua_Integer argument : arguments) {
        lua_pushinteger(state_, argument);
    }
    lua_Number result = 0;
    if (lua_pcallk(state_, static_cast<int>(arguments.size()), 1, 0, 0, nullptr) == LUA_OK) {
        result = lua_tonumberx(state_, -1, nullptr);
    } else {
        // Lua's message for a call of what is no function names nothing, and the
        // report on standard output keeps that message as it is.
        if (handlerType != LUA_TFUNCTION) {
            qWarning("JXTInterfaceLua::callHandler: the script has no handler %s (a %s value)",
                     name, lua_typename(state_, handlerType));
        }
        reportError();
    }
    lua_settop(state_, base);
    return result;
}

}  // namespace korvex::script
