#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "script/luaheaders.h"
#include "script/scriptconfigurations.h"
#include "script/scriptlink.h"

namespace korvex::model {
class QWDriverInterface;
}
namespace korvex::platform {
class Sleeper;
}

namespace korvex::script {

// The scripting host: the Lua state in which the start-up script runs and the
// configuration handlers are called later, the values the published functions
// share (debugLevel, the script's arguments and result) and the link they talk
// through. The published functions find their host through the Lua registry.
class JXTInterfaceLua {
public:
    // How the script's ReEnumerateKORVEX removes and re-scans the controllers.
    using ReEnumeration = std::function<void()>;

    JXTInterfaceLua(model::QWDriverInterface &deviceModel, platform::Sleeper &sleeper,
                    ReEnumeration reEnumeration, std::FILE *output = stdout);
    ~JXTInterfaceLua();
    JXTInterfaceLua(const JXTInterfaceLua &) = delete;
    JXTInterfaceLua &operator=(const JXTInterfaceLua &) = delete;

    // Creates the state, publishes the functions, selects controller 0 and runs the
    // file; true when it loaded and ran without an error. A failed script leaves no
    // state behind.
    bool runStartupScript(const std::string &fileName);
    // Lists the configurations the script defines (only after a successful start).
    void loadConfigurations() { configurations_.loadConfigurations(); }
    void closeScriptHost();

    lua_State *state() const { return state_; }
    model::QWDriverInterface &deviceModel() { return deviceModel_; }
    ScriptLink &link() { return link_; }
    platform::Sleeper &sleeper() { return sleeper_; }
    std::FILE *output() const { return output_; }
    ScriptConfigurations &configurations() { return configurations_; }
    void reEnumerate() const;

    int32_t debugLevel() const { return debugLevel_; }
    void setDebugLevel(int32_t level) { debugLevel_ = level; }
    const std::vector<std::string> &scriptArguments() const { return scriptArguments_; }
    int32_t scriptResult() const { return scriptResult_; }
    void setScriptResult(int32_t result) { scriptResult_ = result; }

    // Calls a global function of the script in protected mode with number arguments.
    // A function that is missing or raises an error is reported like a script error
    // and gives 0; so does a call without a state. A missing one is also named on
    // the toolkit's warning channel.
    lua_Number callHandler(const char *name, std::initializer_list<lua_Integer> arguments);

private:
    void publishFunctions();
    // "Lua Script Error", then the stack listing headed by the message on top.
    void reportError();

    model::QWDriverInterface &deviceModel_;
    platform::Sleeper &sleeper_;
    ReEnumeration reEnumeration_;
    std::FILE *output_;
    ScriptLink link_;
    ScriptConfigurations configurations_;
    lua_State *state_ = nullptr;
    int32_t debugLevel_ = 1;
    std::vector<std::string> scriptArguments_;
    int32_t scriptResult_ = 0;
};

// The host whose state this is; every published function starts here.
JXTInterfaceLua &hostOf(lua_State *state);

}  // namespace korvex::script
