#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/globalsettings.h"
#include "model/platformservices.h"
#include "model/touchreport.h"

namespace korvex::config {
class OptionStore;
}
namespace korvex::link {
class ControllerLink;
}

namespace korvex::model {

class ControllerConfigurations;
class QWRegistry;
struct ControllerRecord;
struct DisplayRecord;
struct PointRecord;
struct PointSet;
enum class CalibrationMode : int32_t;
enum class PointSetLookup;

// Saved double-click values that mark "no controller's settings loaded yet".
inline constexpr uint32_t kUnloadedDoubleClickWidth = 141;
inline constexpr uint32_t kUnloadedDoubleClickTime = 2001;

// The device model: the one object through which the program sees the controllers
// of both drivers, their identification and the program's settings, and through
// which all driver requests and command bytes travel. Results are the link's codes
// (link/linkresult.h).
class QWDriverInterface {
public:
    using CommunicationHook = std::function<void()>;

    // The model reads the configuration through store, which the program entry shares
    // with the scripting host; without one the model keeps a store of its own.
    explicit QWDriverInterface(const PlatformServices &services);
    QWDriverInterface(const PlatformServices &services, config::OptionStore &store);
    virtual ~QWDriverInterface();
    QWDriverInterface(const QWDriverInterface &) = delete;
    QWDriverInterface &operator=(const QWDriverInterface &) = delete;

    // Controller list and selection.
    void refreshLists();
    int32_t controllerCount() const;
    int32_t currentController() const { return selection_.current; }
    const ControllerRecord *controllerRecord(int32_t index) const;
    const ControllerRecord *currentControllerRecord() const;
    int32_t selectController(int32_t index, bool reloadSettings, bool findHidPath);
    bool isDriverPresent() const { return selection_.driverPresent; }
    bool isBootloaderMode() const { return selection_.bootloaderMode; }
    void setBootloaderMode(bool on) { selection_.bootloaderMode = on; }
    int32_t lastError() const { return selection_.lastError; }

    // Identification of the current controller.
    void identificationBytes(uint8_t &firmwareVersion, uint8_t &identification,
                             uint8_t &customConfiguration) const;
    void identifyController(std::string &text, uint32_t &length);
    void controllerDescription(std::string &text, uint32_t &length) const;
    // Reads the current controller's settings from its driver and identifies it.
    int32_t loadControllerSettings();
    // The scripts' controller configurations; not owned, null when there are none.
    void setControllerConfigurations(ControllerConfigurations *configurations) {
        controllerConfigurations_ = configurations;
    }
    ControllerConfigurations *controllerConfigurations() const { return controllerConfigurations_; }
    // Sends the capacitive command to every capacitive controller; returns how many.
    int32_t sendCapacitiveCommand();

    // Communication hooks, accepted only while the communication box is on.
    void setBeginCommunicationHook(CommunicationHook hook);
    void setEndCommunicationHook(CommunicationHook hook);
    void beginCommunication();
    void endCommunication();

    // Routing of driver requests and command bytes to the current controller.
    int32_t driverRequest(uint32_t code, uint8_t *buffer, uint32_t &size);
    int32_t exchangeBytes(const uint8_t *bytes, size_t count, uint8_t *reply,
                          size_t &replyCapacity);
    void setReplyTimeout(uint16_t milliseconds);
    int32_t hidReplyBudget() const;
    void setHidReplyBudget(int32_t milliseconds);
    uint16_t tunnelReplyTimeout() const;
    void setTunnelReplyTimeout(uint16_t milliseconds);
    // Asks a single-byte query until two consecutive answers agree.
    bool queryByte(uint8_t command, uint8_t &result, int tries, bool acceptNotReady);

    // Global settings and registry access.
    GlobalSettings *globalSettings() { return &globalSettings_; }
    void loadConfiguration();
    void loadGlobalSettings();
    void loadCommunicationSettings();
    void setAdvancedView(bool on);
    bool communicationBoxOn() const { return communication_.box == 1; }
    // Told the hive's path the first time a registry write is refused.
    using StoreRefusedHook = std::function<void(const std::string &hivePath)>;
    void setStoreRefusedHook(StoreRefusedHook hook);
    // The number of the scripts' configuration last written to the current
    // controller, kept beside its driver parameters: 0 when the controller has no
    // such place, -1 when nothing is stored there.
    void storeConfigurationIndex(uint32_t index);
    int32_t storedConfigurationIndex();

    // Without the driver, scripts reach the controllers' HID interfaces by their
    // position among the HID devices; the boot loader has a product of its own.
    int32_t hidControllerCount();
    // Makes the HID interface at index (none for a negative index) the one the byte
    // exchanges go to; its handle is opened afresh on the next exchange.
    void selectHidController(int32_t index);
    const std::string &controllerHidPath() const;
    // An exchange with that HID interface, whatever the routing would choose.
    int32_t exchangeHidBytes(const uint8_t *bytes, size_t count, uint8_t *reply,
                             size_t &replyCapacity);
    // Closes the HID and boot loader handles and switches to the boot loader when one
    // is attached; true when one is.
    bool findBootloader();
    // See ControllerLink::readBootloaderAnswer.
    bool readBootloaderAnswer(uint8_t *reply);

    // Driver settings of the current controller and their pending changes. A setter
    // given kLeaveUnchanged (touchsettingsword.h) leaves that value as it is.
    void getTouchSettings(uint32_t &mode, uint32_t &sound) const;
    void setTouchSettings(uint32_t mode, uint32_t sound);
    void getRightClickSettings(uint32_t &area, uint32_t &delay, bool &enabled) const;
    void setRightClickSettings(uint32_t area, uint32_t delay, bool enabled);
    void getDoubleClickSettings(int32_t &width, uint32_t &time) const;
    void setDoubleClickSettings(uint32_t width, uint32_t time);
    void getEdgeAcceleration(uint8_t &left, uint8_t &top, uint8_t &right, uint8_t &bottom,
                             uint8_t *fifth = nullptr) const;
    void setEdgeAcceleration(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                             uint32_t fifth);
    void markConfigurationChanged() { settings_.configurationModified = true; }
    bool hasPendingChanges() const;
    int32_t sendEdgeAcceleration(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                                 uint32_t fifth);
    int32_t writeTouchSettings(uint32_t mode, uint32_t sound);
    void muteTouchSound();
    void restoreTouchSound();
    void applySettings();
    void commitSettings();
    void revertSettings();
    void setEEPROMEnable(uint32_t value);
    void setEEPROMEnableAll(uint32_t value);
    void applyStoredDoubleClick();
    // The desktop's double-click area and time. Linux has no system-wide setting to
    // write, so the model keeps them, starting from the toolkit's style hints.
    int32_t systemDoubleClickWidth() const { return settings_.systemDoubleClickWidth; }
    uint32_t systemDoubleClickTime() const { return settings_.systemDoubleClickTime; }

    // Calibration data.
    const std::vector<PointSet> &pointSets() const { return calibration_.pointSets; }
    PointSetLookup findPointSet(uint32_t pointCount, int &index);
    uint32_t defaultInset(uint32_t pointCount) const;
    bool mapPointSet(uint32_t pointCount, PointRecord *records, int width, int height,
                     int insetPercent, bool screenForm);
    void sendCalibration(CalibrationMode mode, uint32_t pointCount, PointRecord *records);
    void saveCalibration();
    void discardCalibration();
    void enterCalibrationMode(bool allControllers);
    void leaveCalibrationMode(bool allControllers);
    TouchReport readTouchReport(int kind);
    bool hasLinearization();
    bool linearizationSent() const { return calibration_.linearizationSent; }
    bool calibrationSent() const { return calibration_.calibrationSent; }

    // Displays and controller assignment.
    int32_t displayCount() const;
    const DisplayRecord *displayRecord(int32_t index) const;
    void setCurrentDisplay(int32_t index) { displayState_.current = index; }
    int32_t currentDisplay() const { return displayState_.current; }
    void assignControllerToDisplay(int32_t controllerIndex, int32_t displayIndex);
    void commitDisplayAssignment();
    bool assignUnassignedControllers();
    int32_t bestControllerOfDisplay(int32_t displayIndex, uint32_t &activity);
    int32_t displayToPreselect();
    bool displayAssignmentPending() const { return displayState_.assignmentPending; }

private:
    QWDriverInterface(const PlatformServices &services, config::OptionStore *store);

    void enumerateControllers();
    int32_t selectInDriver(const ControllerRecord &record, bool findHidPath);
    // The display list half of refreshLists: the desktop's monitors and the
    // controllers whose display text names each.
    void refreshDisplayList();
    // The key that holds "ConfigurationIndex": the controller's parameters key cut
    // before its last backslash; empty without a current controller or a backslash.
    std::string configurationKey() const;
    // Touch and click settings and their saved values to their initial values, and
    // the desktop's double-click values as the run finds them.
    void initialiseDriverSettings();
    // No saved touch sound.
    void clearSavedTouchSound();
    // Edge acceleration, right-click, touch settings and double-click values of the
    // current controller.
    void loadDriverSettings();
    // The controller's stored configuration, when the scripts' configurations apply
    // to it.
    void loadScriptConfiguration();
    // The configured point sets, then the built-in ones that are missing.
    void loadPointSets();
    // The built-in point sets alone, when there is no configuration file.
    void loadBuiltInPointSets();

    PlatformServices services_;
    std::unique_ptr<config::OptionStore> ownStore_;
    config::OptionStore &store_;
    std::unique_ptr<link::ControllerLink> link_;
    std::unique_ptr<QWRegistry> registry_;

    // Controllers and selection: controllerselection.cpp (the list, the current
    // controller), configurationload.cpp (driver presence), identification.cpp and
    // querybyte.cpp (the last error).
    struct Selection {
        std::vector<ControllerRecord> list;
        int32_t current = -1;
        bool driverPresent = true;
        bool bootloaderMode = false;
        int32_t lastError = 0;
    } selection_;

    // Identification of the current controller: identification.cpp.
    struct Identification {
        uint8_t identification = 0;
        uint8_t firmwareVersion = 0;
        uint8_t customConfiguration = 0;
        std::string text;
        uint32_t length = 0;
    } identification_;
    ControllerConfigurations *controllerConfigurations_ = nullptr;

    // The wait box's hooks and settings: communicationhooks.cpp,
    // globalsettingsload.cpp (the box and its delay).
    struct Communication {
        CommunicationHook beginHook;
        CommunicationHook endHook;
        uint8_t box = 1;
        uint32_t delayMs = 500;
    } communication_;

    // Global settings: configurationload.cpp, globalsettingsload.cpp.
    GlobalSettings globalSettings_;

    // Driver settings of the current controller with their modified and applied
    // flags: controllersettings.cpp (loading), driversettings.cpp (pending changes),
    // driversettingstraffic.cpp (apply, commit, revert), storeddoubleclick.cpp.
    struct DriverSettings {
        uint32_t touchMode = 0;
        uint32_t touchSound = 0;
        std::array<uint32_t, 5> edgeAcceleration{};  // left, top, right, bottom, fifth
        uint32_t rightClickArea = 0;
        uint32_t rightClickDelay = 0;
        bool rightClickEnabled = false;
        int32_t doubleClickWidth = 0;
        uint32_t doubleClickTime = 0;
        uint32_t savedDoubleClickWidth = kUnloadedDoubleClickWidth;
        uint32_t savedDoubleClickTime = kUnloadedDoubleClickTime;
        int32_t savedTouchSound = -1;
        int32_t systemDoubleClickWidth = 0;
        uint32_t systemDoubleClickTime = 0;
        bool touchModified = false;
        bool clickModified = false;
        bool edgeModified = false;
        bool configurationModified = false;
        bool touchApplied = false;
        bool clickApplied = false;
    } settings_;

    // Calibration: qwdriverinterface.cpp (the point sets), calibrationsend.cpp (what
    // was sent), touchreports.cpp (the last reports).
    struct Calibration {
        std::vector<PointSet> pointSets;
        bool linearizationSent = false;
        bool calibrationSent = false;
        std::array<TouchReport, 2> touchReportCache{};
    } calibration_;

    // Displays: displays.cpp (the list), displayassignment.cpp (the pending
    // assignment).
    struct Displays {
        std::vector<DisplayRecord> list;
        int32_t current = 0;
        bool assignmentPending = false;
    } displayState_;
};

}  // namespace korvex::model
