#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controller/emulatedcontroller.h"
#include "driver/activityclock.h"
#include "driver/requestbuffer.h"
#include "driver/touchdriver.h"
#include "setup/controllersetup.h"
#include "world/requestlog.h"

namespace korvex::platform {
class RegistryHive;
}

namespace korvex::emu {

// A device the HID hub lists. Handles keep a copy; it stays valid while the
// controller's generation is unchanged.
struct HubDevice {
    enum class Type { Tunnel, Interface, Bootloader };
    Type type = Type::Interface;
    int position = -1;  // controller position, -1 for the tunnel device
    uint64_t generation = 0;
    std::string path;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
    std::string productString;
    // A kernel HID device (run --uhid) rather than one of the hub's: its transfers are
    // logged as channel "uhid".
    bool throughKernel = false;
    std::string parentIdPrefix;  // of the controller's USB device; empty for the tunnel
};

// Where the driver puts the pointer after a touch on a controller outside calibration
// mode: a point of the virtual desktop as fractions of its width and height (0..1), and
// whether the finger is on the glass.
struct PointerPlacement {
    double x = 0;
    double y = 0;
    bool down = false;
};
using PointerListener = std::function<void(const PointerPlacement &)>;
// Called, with the world's lock held, for each touch report a USB controller makes:
// its position, the raw point and whether the finger is on the glass.
using TouchListener = std::function<void(int position, int32_t x, int32_t y, bool down)>;

// Everything outside the system: both drivers, their controllers and what Plug and
// Play wrote into the hive. One mutex guards it; every public call takes it, and
// waits (slow answers, not-ready polling) happen with it released.
class World {
public:
    World(Scenario scenario, const platform::RegistryHive &hive);
    ~World();

    bool usbDriverPresent() const { return usb_.setup.present; }
    bool serialDriverPresent() const { return serial_.setup.present; }
    // Rewrites the drivers' lists, the device keys and the parameters keys.
    void writeHiveEntries();
    // Wakes waiting readers so that the servers can stop.
    void stop();

    // Driver requests, as the USB driver's device or the serial tunnel gets them.
    driver::DriverAnswer driverRequest(ControllerKind kind, uint32_t code,
                                       std::vector<uint8_t> buffer);

    // The HID hub.
    std::vector<HubDevice> hubDevices();
    std::optional<HubDevice> findHubDevice(const std::string &path);
    bool hubDeviceValid(const HubDevice &device);
    int hubSendFeature(const HubDevice &device, const std::vector<uint8_t> &report,
                       std::string &error);
    int hubGetFeature(const HubDevice &device, std::vector<uint8_t> &report, std::string &error);
    int hubWriteOutput(const HubDevice &device, const std::vector<uint8_t> &report,
                       std::string &error);
    int hubReadInput(const HubDevice &device, size_t maximum, int waitMs,
                     std::vector<uint8_t> &report, std::string &error);

    // Kernel HID devices (run --uhid): the USB controllers' HID devices leave the hub
    // and are listed here instead; the hub calls above serve them as well.
    void moveUsbDevicesToKernel();
    std::vector<HubDevice> kernelHidDevices();
    void setTouchListener(TouchListener listener);

    // Control verbs.
    QJsonObject state();
    // The request log, under the world's lock while `use` runs.
    template <typename Use>
    auto withLog(Use use) {
        std::lock_guard<std::mutex> lock(mutex_);
        return use(log_);
    }
    bool plug(int position, std::string &error);
    std::optional<int> plugNew(const QJsonObject &controller, std::string &error);
    bool unplug(int position, std::string &error);
    bool press(int position, int32_t x, int32_t y, std::string &error);
    bool move(int position, int32_t x, int32_t y, std::string &error);
    bool release(int position, std::string &error);
    // Device nodes (devicenodes.cpp).
    QJsonArray deviceNodes();
    bool removeDeviceNode(const std::string &instanceId, std::string &error);
    // What a re-scan of the device tree finds: removed nodes of attached controllers
    // come back, and so do controllers whose boot loader was told to start the
    // application (as the application, or as the boot loader when the flash holds
    // none). Returns how many restarted controllers came back.
    int rescanDeviceNodes();
    // The first plugged controller mounted on a display that holds the desktop point.
    std::optional<int> controllerMountedAt(double x, double y);
    // Called, with the world's lock held, for each touch report that moves the pointer;
    // the desktop is the rectangle (0, 0) to (width, height) the listener's screen has.
    void setPointerListener(PointerListener listener, int desktopWidth, int desktopHeight);
    // The raw values the controller's sensor gives for a touch at a desktop point.
    std::optional<driver::MappedPoint> rawOfScreenPoint(int position, double x, double y,
                                                        std::string &error);

private:
    struct DriverState {
        DriverState(World &world, ControllerKind kind);
        DriverSetup setup;
        driver::TouchDriver driver;
    };

    DriverState &driverOf(ControllerKind kind) {
        return kind == ControllerKind::Serial ? serial_ : usb_;
    }
    // The controllers a driver serves now, in its list order.
    std::vector<EmulatedController *> servedBy(ControllerKind kind);
    EmulatedController *selectedIn(ControllerKind kind);
    int driverIndexOf(const EmulatedController &controller);
    std::string parametersKeyOf(const EmulatedController &controller);
    std::string hubPathOf(const EmulatedController &controller) const;
    // The HID devices of the attached USB controllers, as the hub or the kernel shows them.
    std::vector<HubDevice> usbHidDevicesLocked(bool throughKernel);
    void reportTouch(const EmulatedController &controller);
    EmulatedController *controllerAt(int position, std::string &error);
    void writeDriverList(ControllerKind kind);
    void writeDeviceKey(const EmulatedController &controller);
    // After a controller turned into another device: the driver's list, and the
    // settings of a controller the driver serves again.
    void deviceChanged(EmulatedController &controller);

    // A controller found by Plug and Play: its nodes, its driver's list and hive
    // entries, and the stored settings its driver loads.
    void arrived(EmulatedController &controller);
    // Its driver lets go of it (unplugged, or its USB node removed).
    void stopped(EmulatedController &controller);
    static uint16_t productOf(const EmulatedController &controller);
    // A plugged controller that shows as another product (it entered or left its
    // boot loader) is a new device to Plug and Play, which gives it nodes.
    void noteIdentity(const EmulatedController &controller);
    void addNodes(const EmulatedController &controller);
    // The driver serves the controller / the hub lists its HID interface.
    bool usbNodeActive(const EmulatedController &controller);
    bool hidNodeActive(const EmulatedController &controller);
    QJsonArray deviceNodesLocked();

    void pauseUnlocked(std::unique_lock<std::mutex> &lock, int milliseconds);
    void reportPointer(const EmulatedController &controller);
    EmulatedController *touchTarget(int position, bool mustBeDown, std::string &error);
    bool touchAt(int position, int32_t x, int32_t y, bool pressing, std::string &error);

    std::mutex mutex_;
    std::condition_variable inputArrived_;
    bool stopping_ = false;
    const platform::RegistryHive &hive_;
    // Shared by both drivers' touch reports.
    driver::ActivityClock activityClock_;
    DriverState usb_;
    DriverState serial_;
    std::vector<std::unique_ptr<EmulatedController>> controllers_;
    RequestLog log_;
    // Existing device nodes by controller position and the product it showed as.
    std::set<std::pair<int, uint16_t>> usbNodes_;
    std::set<std::pair<int, uint16_t>> hidNodes_;
    // The product each controller last arrived as.
    std::map<int, uint16_t> arrivedAs_;
    PointerListener pointerListener_;
    TouchListener touchListener_;
    bool usbDevicesInKernel_ = false;
    int desktopWidth_ = 0;
    int desktopHeight_ = 0;
};

}  // namespace korvex::emu
