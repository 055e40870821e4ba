/*
 * Sets up a device model over a running emulator in steps that build on each other: emulator,
 * current folder, configuration file, registry, model. The first step to fail stores its message
 * and ends the constructor, so model_ may be null and error() must be checked before model() is
 * used.
 */
#include "screenmodel.h"

#include "config/optionfilewriter.h"

namespace korvex::test {

ScreenModel::ScreenModel(const std::string &scenarioJson)
    : ScreenModel(scenarioJson, std::vector<uint8_t>{}) {}

bool ScreenModel::writeConfigurationFile(const std::vector<uint8_t> &bytes) {
    auto file = config::OptionFileHandle::openForWriting("default.qwc");
    if (!file) {
        return false;
    }
    // No bytes means a file with just a default header and the start of the ROOT structure.
    if (bytes.empty()) {
        return config::writeOptionFileStart(*file, config::OptionFileHeader{}, "ROOT",
                                            config::OPTION_DATA_STRUCTURE()) &&
               file->close();
    }
    return file->write(bytes.data(), bytes.size()) && file->close();
}

ScreenModel::ScreenModel(const std::string &scenarioJson,
                         const std::vector<uint8_t> &configurationFile)
    : emulator_(scenarioJson) {
    if (!emulator_.isRunning()) {
        error_ = emulator_.error();
        return;
    }
    // The emulator's folder is private to this test and removed with it.
    currentFolder_.emplace(emulator_.folder());
    if (!currentFolder_->entered()) {
        error_ = "cannot enter " + emulator_.folder();
        return;
    }
    if (!writeConfigurationFile(configurationFile)) {
        error_ = "cannot write default.qwc";
        return;
    }
    hive_ = std::make_unique<platform::RegistryHive>(emulator_.registryPath());
    model_ = std::make_unique<model::QWDriverInterface>(
        model::PlatformServices{*hive_, driverDevice_, *hid_, displays_, sleeper_});
    if (!model_->isDriverPresent()) {
        error_ = "the model did not find the drivers";
    }
}

ScreenModel::~ScreenModel() {
    // The model goes while the services it was given still exist, and the current folder is left
    // before emulator_ is destroyed, after this body.
    model_.reset();
    currentFolder_.reset();
}

}  // namespace korvex::test
