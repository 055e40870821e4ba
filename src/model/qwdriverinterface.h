#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/controllerlink.h"
#include "model/controllerrecord.h"
#include "model/globalsettings.h"
#include "model/platformservices.h"
#include "model/qwregistry.h"

namespace korvex::model {

// The device model: the one object through which the program sees the controllers
// of both drivers, their identification and the program's settings, and through
// which all driver requests and command bytes travel. Results are the link's codes
// (link/linkresult.h).
class QWDriverInterface {
public:
    using CommunicationHook = void (*)(void *context);

    explicit QWDriverInterface(const PlatformServices &services);
    virtual ~QWDriverInterface();
    QWDriverInterface(const QWDriverInterface &) = delete;
    QWDriverInterface &operator=(const QWDriverInterface &) = delete;

    // Controller list and selection.
    void refreshLists();
    int32_t controllerCount() const { return static_cast<int32_t>(controllers_.size()); }
    int32_t currentController() const { return currentController_; }
    const ControllerRecord *controllerRecord(int32_t index) const;
    const ControllerRecord *currentControllerRecord() const;
    int32_t selectController(int32_t index, bool reloadSettings, bool findHidPath);
    bool isDriverPresent() const { return driverPresent_; }
    bool isBootloaderMode() const { return bootloaderMode_; }
    void setBootloaderMode(bool on) { bootloaderMode_ = on; }
    int32_t lastError() const { return lastError_; }

    // Identification of the current controller.
    void identificationBytes(uint8_t &firmwareVersion, uint8_t &identification,
                             uint8_t &customConfiguration) const;
    void identifyController(std::string &text, uint32_t &length);
    void controllerDescription(std::string &text, uint32_t &length) const;
    // Reads the current controller's settings from its driver and identifies it.
    int32_t loadControllerSettings();
    // Sends the capacitive command to every capacitive controller; returns how many.
    int32_t sendCapacitiveCommand();

    // Communication hooks, accepted only while the communication box is on.
    void setBeginCommunicationHook(CommunicationHook hook, void *context);
    void setEndCommunicationHook(CommunicationHook hook, void *context);
    void beginCommunication();
    void endCommunication();

    // Routing of driver requests and command bytes to the current controller.
    int32_t driverRequest(uint32_t code, uint8_t *buffer, uint32_t &size);
    int32_t exchangeBytes(const uint8_t *bytes, size_t count, uint8_t *reply,
                          size_t &replyCapacity);
    void setReplyTimeout(uint16_t milliseconds);
    void setHidReplyBudget(int32_t milliseconds) { link_.setHidReplyBudget(milliseconds); }
    void setTunnelReplyTimeout(uint16_t milliseconds) { link_.setTunnelReplyTimeout(milliseconds); }
    // Asks a single-byte query until two consecutive answers agree.
    bool queryByte(uint8_t command, uint8_t &result, int tries, bool acceptNotReady);

    // Global settings and registry access.
    GlobalSettings *globalSettings() { return &globalSettings_; }
    void loadConfiguration();
    void loadGlobalSettings();
    void loadCommunicationSettings();
    void setAdvancedView(bool on);
    QWRegistry &registry() { return registry_; }
    bool communicationBoxOn() const { return communicationBox_ == 1; }
    uint32_t communicationDelay() const { return communicationDelayMs_; }

    // The link this model talks through (the script link and firmware update use it).
    link::ControllerLink &controllerLink() { return link_; }

private:
    void enumerateControllers();
    int32_t selectInDriver(const ControllerRecord &record, bool findHidPath);
    // Arrives with the display subsystem: the display list half of refreshLists.
    void refreshDisplayList();
    // Arrives with the driver settings subsystem: touch and click settings and their
    // saved values to their initial values.
    void initialiseDriverSettings();
    // Arrives with the driver settings subsystem: no saved touch sound.
    void clearSavedTouchSound();
    // Arrives with the driver settings subsystem: edge acceleration, right-click,
    // touch settings and double-click values of the current controller.
    void loadDriverSettings();
    // Arrives with the scripting host: the controller's stored configuration, when
    // the scripts' configurations apply to it.
    void loadScriptConfiguration();
    // Arrives with the calibration subsystem: the configured point sets, then the
    // built-in ones that are missing.
    void loadPointSets();
    // Arrives with the calibration subsystem: the built-in point sets alone.
    void loadBuiltInPointSets();

    PlatformServices services_;
    link::ControllerLink link_;
    QWRegistry registry_;

    std::vector<ControllerRecord> controllers_;
    int32_t currentController_ = -1;
    bool driverPresent_ = true;
    bool bootloaderMode_ = false;
    int32_t lastError_ = 0;
    uint8_t identificationByte_ = 0;
    uint8_t firmwareVersionByte_ = 0;
    uint8_t customConfigurationByte_ = 0;
    std::string identificationText_;
    uint32_t identificationLength_ = 0;

    CommunicationHook beginHook_ = nullptr;
    void *beginContext_ = nullptr;
    CommunicationHook endHook_ = nullptr;
    void *endContext_ = nullptr;
    uint8_t communicationBox_ = 1;
    uint32_t communicationDelayMs_ = 500;

    GlobalSettings globalSettings_;
};

}  // namespace korvex::model
