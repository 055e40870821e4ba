#include "config/optionfile.h"
#include "config/optionfilehandle.h"
#include "config/optionstore.h"
#include "config/programfilespath.h"
#include "model/qwdriverinterface.h"
#include "platform/system/currentfolder.h"

namespace korvex::model {

namespace {

const char *const kConfigurationFileName = "default.qwc";
constexpr size_t kProgramFilesPathSize = 200;

// The loader's own open: a FIFO or a device under the name is no configuration, and
// checking must not block on it.
bool configurationFileReadable() {
    return config::OptionFileHandle::openForReading(kConfigurationFileName) != nullptr;
}

}  // namespace

void QWDriverInterface::loadConfiguration() {
    if (!configurationFileReadable()) {
        char programFiles[kProgramFilesPathSize];
        config::getProgramFilesPath(services_.registry, programFiles, sizeof programFiles);
        // The suite's folder under Program Files stays the current directory for
        // the rest of the run, so that its other files are found beside this one.
        // Folders are joined with "/" here, where the installed suite lives on Linux.
        const std::string suiteFolder = std::string(programFiles) + "/korvex";
        if (!platform::enterFolder(suiteFolder) || !configurationFileReadable()) {
            // Without the installed configuration the driver is taken as absent and
            // USB controllers are reached over their HID interface only.
            selection_.driverPresent = false;
            loadBuiltInPointSets();
            return;
        }
    }
    loadPointSets();
    readConfigurationValues(store_.file(), globalSettings_);
}

}  // namespace korvex::model
