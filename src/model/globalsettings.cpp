/*
 * Copies the program's settings from the configuration store into a GlobalSettings record. Most
 * switches come from a table that pairs a path with a field; numbers, the mode switch and the
 * command line are read one by one. Values that are not found keep what the record held, so
 * defaults have to be in place beforehand.
 */
#include "model/globalsettings.h"

#include "config/optionfile.h"

namespace korvex::model {

namespace {

constexpr size_t kCommandLineLimit = 199;

// The member pointer lets a single loop fill differently named fields; a new pane switch needs
// just one more table row.
struct FlagSource {
    const char *path;
    bool GlobalSettings::*field;
};

// Switches below "control panel\config\base\pane".
const FlagSource kPaneFlags[] = {
    {"calibration", &GlobalSettings::calibrationPane},
    {"click config", &GlobalSettings::clickSettingsPane},
    {"click config\\right click\\force", &GlobalSettings::rightClickForced},
    {"click config\\dcevent area\\force", &GlobalSettings::doubleClickAreaForced},
    {"Edge Accel", &GlobalSettings::edgeAccelerationPane},
    {"Tools", &GlobalSettings::toolsPane},
    {"Tools\\Cleaning", &GlobalSettings::cleaningTool},
    {"Tools\\Controller Info", &GlobalSettings::controllerInformationTool},
    {"Tools\\Drawing Test", &GlobalSettings::drawingTestTool},
    {"touch config", &GlobalSettings::touchSettingsPane},
    {"touch config\\SoundFlag\\force sound", &GlobalSettings::touchSoundForced},
};

void readFlag(const config::OPTION_FILE &store, const std::string &path, bool &field) {
    uint8_t value = 0;
    // The store's getters return nonzero on success, the opposite of the registry reads, where 0
    // means success.
    if (store.getBool(path, &value) != 0) {
        field = value != 0;
    }
}

}  // namespace

void readConfigurationValues(const config::OPTION_FILE &store, GlobalSettings &settings) {
    const std::string pane = "control panel\\config\\base\\pane\\";
    for (const FlagSource &flag : kPaneFlags) {
        readFlag(store, pane + flag.path, settings.*flag.field);
    }
    store.getDWord(pane + "calibration\\TimeIn", &settings.targetTimeOut);
    store.getDWord(pane + "calibration\\TimeOut", &settings.verificationTimeOut);
    // Older files name the mode switch "force"; "force mode" wins where both exist.
    uint8_t modeForced = 0;
    // The second read runs only if the first finds nothing. With "force mode" stored as false and
    // "force" as true, the mode is therefore not forced.
    if (store.getBool(pane + "touch config\\SoundFlag\\force mode", &modeForced) != 0 ||
        store.getBool(pane + "touch config\\SoundFlag\\force", &modeForced) != 0) {
        settings.touchModeForced = modeForced != 0;
    }
    readFlag(store, "control panel\\command line\\force", settings.commandLineForce);
    std::string commandLine;
    if (store.getString("control panel\\command line", &commandLine) != 0) {
        // A command line of 250 characters is cut to its first 199.
        settings.commandLine = commandLine.substr(0, kCommandLineLimit);
    }
}

}  // namespace korvex::model
