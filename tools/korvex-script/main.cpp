// korvex-script: runs a Lua script with the control panel's scripting host against
// the drivers (or korvex-emu), so that a technician can update firmware, read and
// write controller memory or switch configurations from a terminal.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/systemservices.h"
#include "config/optionstore.h"
#include "devmgmt/reenumeration.h"
#include "link/debuglog.h"
#include "model/qwdriverinterface.h"
#include "script/jxtinterfacelua.h"

namespace {

void printUsage(std::FILE *stream) {
    std::fprintf(stream,
                 "usage: korvex-script FILE\n"
                 "Runs FILE as velmora runs its start-up script, then lists the controller\n"
                 "configurations it describes. Exit code 0 when the script ran, 1 when it\n"
                 "failed, 2 for a wrong command line.\n");
}

void listConfigurations(korvex::script::ScriptConfigurations &configurations) {
    const auto entries = configurations.configurations();
    if (entries.empty()) {
        return;
    }
    std::printf("%s: %s\n", configurations.configurationTitle().c_str(),
                configurations.configurationDescription().c_str());
    const int32_t stored = configurations.storedConfigurationIndex();
    for (size_t index = 0; index < entries.size(); ++index) {
        std::printf("%c %zu %s  %s\n", static_cast<int32_t>(index) == stored ? '*' : ' ', index,
                    entries[index].name.c_str(), entries[index].valueText.c_str());
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        printUsage(argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    // The model's configuration lookup may move the current folder.
    const std::string script = std::filesystem::absolute(argv[1]).string();
    // Displays come from the windowing system; a terminal without one gets none.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    int argumentCount = 1;
    QGuiApplication application(argumentCount, argv);

    korvex::app::SystemServices system;
    korvex::config::OptionStore configurationStore;
    korvex::model::QWDriverInterface deviceModel(system.services(), configurationStore);
    korvex::script::JXTInterfaceLua host(deviceModel, system.sleeper,
                                         korvex::devmgmt::reEnumerateSystemControllers);
    korvex::link::clearDebugLog();
    if (!host.runStartupScript(script)) {
        return 1;
    }
    // A script that describes no configurations (a firmware update, say) is not
    // asked for them.
    lua_getglobal(host.state(), "getNumConfigurationsHandler");
    const bool describesConfigurations = lua_isfunction(host.state(), -1);
    lua_pop(host.state(), 1);
    if (describesConfigurations) {
        host.loadConfigurations();
        listConfigurations(host.configurations());
    }
    return 0;
}
