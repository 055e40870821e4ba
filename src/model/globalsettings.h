#pragma once

#include <cstdint>
#include <string>

namespace korvex::config {
class OPTION_FILE;
}

namespace korvex::model {

// The program's own settings: registry values win over the configuration file's,
// which win over these defaults.
struct GlobalSettings {
    uint32_t calibrationTimeIn = 10;  // seconds
    bool calibrationPane = true;
    uint32_t targetTimeOut = 10;        // seconds
    uint32_t verificationTimeOut = 90;  // seconds
    bool clickSettingsPane = true;
    bool rightClickForced = false;
    bool doubleClickAreaForced = false;
    bool edgeAccelerationPane = true;
    bool toolsPane = true;
    bool cleaningTool = true;
    bool controllerInformationTool = true;
    bool drawingTestTool = true;
    bool touchSettingsPane = true;
    bool touchModeForced = false;
    bool touchSoundForced = false;
    bool commandLineForce = false;
    std::string commandLine;  // at most 199 characters
    bool hideLegacyBeep = false;
    bool advancedView = false;
};

// Reads the record's configuration values from the store; a value that is missing
// or of another type leaves its field as it was.
void readConfigurationValues(const config::OPTION_FILE &store, GlobalSettings &settings);

}  // namespace korvex::model
