#include "model/qwdriverinterface.h"

#include "config/optionfile.h"

namespace korvex::model {

namespace {
const char *const kNoControllerText = "No controller attached.";
constexpr uint32_t kIdentificationTextSize = 200;
}  // namespace

QWDriverInterface::QWDriverInterface(const PlatformServices &services)
    : services_(services),
      link_(services.registry, services.driverDevice, services.hid, services.sleeper),
      registry_(services.registry) {
    refreshLists();
    initialiseDriverSettings();
    identificationLength_ = kIdentificationTextSize;
    identificationText_ = kNoControllerText;
    globalSettings_ = GlobalSettings();
    driverPresent_ = true;
    loadConfiguration();
    loadGlobalSettings();
    clearSavedTouchSound();
    beginHook_ = nullptr;
    endHook_ = nullptr;
    loadCommunicationSettings();
    lastError_ = 0;
    bootloaderMode_ = false;
}

QWDriverInterface::~QWDriverInterface() = default;

void QWDriverInterface::refreshLists() {
    enumerateControllers();
    refreshDisplayList();
}

void QWDriverInterface::initialiseDriverSettings() {}

void QWDriverInterface::clearSavedTouchSound() {}

void QWDriverInterface::loadPointSets() {
    model::loadPointSets(pointSets_, &config::optionFile());
}

void QWDriverInterface::loadBuiltInPointSets() { model::loadPointSets(pointSets_, nullptr); }

}  // namespace korvex::model
