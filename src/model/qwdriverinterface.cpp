/*
 * Builds the device model and brings it to its starting state: controller and display lists,
 * driver settings, program settings and communication settings. The public constructors both end
 * in the private one, which differs only in whose option store it uses. The point set loaders pass
 * either that store's file or none to the shared loading function.
 */
#include "model/qwdriverinterface.h"

#include <utility>

#include "config/optionfile.h"
#include "config/optionstore.h"
#include "link/controllerlink.h"
#include "model/controllerrecord.h"
#include "model/displayrecord.h"
#include "model/driversettingsvalues.h"
#include "model/pointset.h"
#include "model/qwregistry.h"
#include "model/touchsettingsword.h"
#include "platform/hive/registryoperation.h"
#include "platform/system/displays.h"

namespace korvex::model {

namespace {
const char *const kNoControllerText = "No controller attached.";
constexpr uint32_t kIdentificationTextSize = 200;
}  // namespace

QWDriverInterface::QWDriverInterface(const PlatformServices &services)
    : QWDriverInterface(services, nullptr) {}

QWDriverInterface::QWDriverInterface(const PlatformServices &services, config::OptionStore &store)
    : QWDriverInterface(services, &store) {}

// ownStore_ is created only when no store is handed in. It must stay declared before store_ in the
// class, since members are initialised in declaration order and store_ may refer to it. A store
// handed in is not owned and must outlive the model.
QWDriverInterface::QWDriverInterface(const PlatformServices &services, config::OptionStore *store)
    : services_(services),
      ownStore_(store == nullptr ? std::make_unique<config::OptionStore>() : nullptr),
      store_(store != nullptr ? *store : *ownStore_),
      link_(std::make_unique<link::ControllerLink>(services.registry, services.driverDevice,
                                                   services.hid, services.sleeper)),
      registry_(std::make_unique<QWRegistry>(services.registry)) {
    const platform::RegistryOperation hiveOperation;
    refreshLists();
    initialiseDriverSettings();
    identification_.length = kIdentificationTextSize;
    identification_.text = kNoControllerText;
    // The order sets the precedence: defaults first, then the configuration file, then the
    // registry, each overwriting what came before. Resetting the defaults any later would discard
    // loaded values.
    globalSettings_ = GlobalSettings();
    selection_.driverPresent = true;
    loadConfiguration();
    loadGlobalSettings();
    clearSavedTouchSound();
    communication_.beginHook = {};
    communication_.endHook = {};
    loadCommunicationSettings();
    // Cleared last, so an error noted while the lists and settings were loading does not show as
    // the model's first error.
    selection_.lastError = 0;
    selection_.bootloaderMode = false;
}

// Defined here because the header only forward-declares the types held by unique_ptr, and
// destroying them needs their full definitions.
QWDriverInterface::~QWDriverInterface() = default;

void QWDriverInterface::setStoreRefusedHook(StoreRefusedHook hook) {
    registry_->setStoreRefusedHook(std::move(hook));
}

void QWDriverInterface::refreshLists() {
    const platform::RegistryOperation hiveOperation;
    // Controllers come first because the display list records which of them name each display.
    enumerateControllers();
    refreshDisplayList();
}

void QWDriverInterface::initialiseDriverSettings() {
    settings_.touchMode = kTouchModeNormal;
    settings_.touchSound = kTouchSoundOff;
    settings_.edgeAcceleration.fill(0);
    settings_.rightClickArea = 0;
    settings_.rightClickDelay = 0;
    settings_.rightClickEnabled = false;
    settings_.doubleClickWidth = 0;
    settings_.doubleClickTime = 0;
    // The saved pair takes the "not loaded yet" marks, unlike the current pair, which starts at
    // zero.
    settings_.savedDoubleClickWidth = kUnloadedDoubleClickWidth;
    settings_.savedDoubleClickTime = kUnloadedDoubleClickTime;
    // The desktop's values as the run found them; from here on the model keeps them.
    settings_.systemDoubleClickWidth = services_.displays.doubleClickDistance();
    settings_.systemDoubleClickTime = static_cast<uint32_t>(services_.displays.doubleClickTimeMs());
}

void QWDriverInterface::clearSavedTouchSound() {
    settings_.savedTouchSound = -1;
}

void QWDriverInterface::loadPointSets() {
    // The qualification is needed: inside the class the member of the same name hides the free
    // function.
    model::loadPointSets(calibration_.pointSets, &store_.file());
}

void QWDriverInterface::loadBuiltInPointSets() {
    model::loadPointSets(calibration_.pointSets, nullptr);
}

}  // namespace korvex::model
