#include "model/qwdriverinterface.h"

#include "config/optionfile.h"
#include "model/driversettingsvalues.h"
#include "model/touchsettingsword.h"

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
    beginHook_ = {};
    endHook_ = {};
    loadCommunicationSettings();
    lastError_ = 0;
    bootloaderMode_ = false;
}

QWDriverInterface::~QWDriverInterface() = default;

void QWDriverInterface::refreshLists() {
    enumerateControllers();
    refreshDisplayList();
}

void QWDriverInterface::initialiseDriverSettings() {
    touchMode_ = kTouchModeNormal;
    touchSound_ = kTouchSoundOff;
    edgeAcceleration_.fill(0);
    rightClickArea_ = 0;
    rightClickDelay_ = 0;
    rightClickEnabled_ = false;
    doubleClickWidth_ = 0;
    doubleClickTime_ = 0;
    savedDoubleClickWidth_ = kUnloadedDoubleClickWidth;
    savedDoubleClickTime_ = kUnloadedDoubleClickTime;
    // The desktop's values as the run found them; from here on the model keeps them.
    systemDoubleClickWidth_ = services_.displays.doubleClickDistance();
    systemDoubleClickTime_ = static_cast<uint32_t>(services_.displays.doubleClickTimeMs());
}

void QWDriverInterface::clearSavedTouchSound() {
    savedTouchSound_ = -1;
}

void QWDriverInterface::loadPointSets() {
    model::loadPointSets(pointSets_, &config::optionFile());
}

void QWDriverInterface::loadBuiltInPointSets() {
    model::loadPointSets(pointSets_, nullptr);
}

}  // namespace korvex::model
