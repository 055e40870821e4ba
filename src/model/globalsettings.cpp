#include "model/globalsettings.h"

#include "config/optionfile.h"

namespace korvex::model {

namespace {

constexpr size_t kCommandLineLimit = 199;

void readFlag(const config::OPTION_FILE &store, const std::string &path, bool &field) {
    uint8_t value = 0;
    if (store.getBool(path, &value) != 0) {
        field = value != 0;
    }
}

void readNumber(const config::OPTION_FILE &store, const std::string &path, uint32_t &field) {
    store.getDWord(path, &field);
}

}  // namespace

void readConfigurationValues(const config::OPTION_FILE &store, GlobalSettings &settings) {
    const std::string pane = "control panel\\config\\base\\pane";
    readFlag(store, pane + "\\calibration", settings.calibrationPane);
    readNumber(store, pane + "\\calibration\\TimeIn", settings.targetTimeOut);
    readNumber(store, pane + "\\calibration\\TimeOut", settings.verificationTimeOut);
    readFlag(store, pane + "\\click config", settings.clickSettingsPane);
    readFlag(store, pane + "\\click config\\right click\\force", settings.rightClickForced);
    readFlag(store, pane + "\\click config\\dcevent area\\force", settings.doubleClickAreaForced);
    readFlag(store, pane + "\\Edge Accel", settings.edgeAccelerationPane);
    readFlag(store, pane + "\\Tools", settings.toolsPane);
    readFlag(store, pane + "\\Tools\\Cleaning", settings.cleaningTool);
    readFlag(store, pane + "\\Tools\\Controller Info", settings.controllerInformationTool);
    readFlag(store, pane + "\\Tools\\Drawing Test", settings.drawingTestTool);
    readFlag(store, pane + "\\touch config", settings.touchSettingsPane);
    // Older files name the mode switch "force"; "force mode" wins where both exist.
    const std::string soundFlag = pane + "\\touch config\\SoundFlag";
    uint8_t modeForced = 0;
    if (store.getBool(soundFlag + "\\force mode", &modeForced) != 0 ||
        store.getBool(soundFlag + "\\force", &modeForced) != 0) {
        settings.touchModeForced = modeForced != 0;
    }
    readFlag(store, soundFlag + "\\force sound", settings.touchSoundForced);
    readFlag(store, "control panel\\command line\\force", settings.commandLineForce);
    std::string commandLine;
    if (store.getString("control panel\\command line", &commandLine) != 0) {
        settings.commandLine = commandLine.substr(0, kCommandLineLimit);
    }
}

}  // namespace korvex::model
