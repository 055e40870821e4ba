#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/hid/hid.h"

namespace korvex::platform {
class RegistryHive;
class DriverDevice;
class Hid;
class HidDevice;
class Sleeper;
}  // namespace korvex::platform

namespace korvex::link {

// The channel to both touch drivers and to the controllers' byte protocol. One
// program talks to one set of controllers, so one object holds the whole link and
// transport state; the device model owns it. Results are the codes of linkresult.h.
class ControllerLink {
public:
    // The longest controller HID path kept, and the most data a tunnel request
    // carries (its report buffer holds 512 bytes, 9 of them header).
    static constexpr size_t kMaxHidPathLength = 199;
    static constexpr uint32_t kMaxTunnelData = 503;
    static constexpr size_t kBootloaderReportSize = 65;

    ControllerLink(const platform::RegistryHive &registry, platform::DriverDevice &driverDevice,
                   platform::Hid &hid, platform::Sleeper &sleeper);
    ~ControllerLink();
    ControllerLink(const ControllerLink &) = delete;
    ControllerLink &operator=(const ControllerLink &) = delete;

    // USB driver device: opened, asked and closed per request. A null buffer sends
    // size 0. On success size holds the bytes the driver returned.
    int32_t usbDriverRequest(uint32_t code, uint8_t *buffer, uint32_t &size);
    uint32_t usbControllerCount();
    uint32_t loadUsbControllerList();
    // Valid indexes start at 1: byte 0 of the list is its count.
    int32_t selectUsbController(uint32_t index, bool findHidPath);
    uint32_t currentUsbControllerId() const { return currentUsbControllerId_; }

    // Serial driver tunnel: one HID feature report per request.
    int32_t tunnelRequest(uint32_t code, uint8_t *buffer, uint32_t &size);
    int32_t serialDriverRequest(uint32_t code, uint8_t *buffer, uint32_t &size);
    uint32_t serialControllerCount();
    int32_t selectSerialController(uint32_t index);
    int32_t findSerialController(int32_t start);
    int32_t currentSerialControllerId() const { return currentSerialControllerId_; }

    // Command-byte exchanges. capacity is the reply buffer's size on entry and the
    // number of bytes exchanged on return.
    int32_t hidExchange(const uint8_t *bytes, size_t count, uint8_t *reply, size_t &capacity);
    int32_t tunnelExchange(const uint8_t *bytes, size_t count, uint8_t *reply, size_t &capacity);
    // report holds kBootloaderReportSize bytes, report ID first.
    int32_t bootloaderExchange(const uint8_t *report, uint8_t *reply, size_t &capacity);
    // One more answer of the boot loader, read without waiting, laid out in reply
    // (kBootloaderReportSize bytes) as bootloaderExchange lays it out; false, with
    // reply untouched, when none is waiting or no boot loader handle is open. The
    // boot loader may answer a report later than the exchange reads.
    bool readBootloaderAnswer(uint8_t *reply);
    float vantroFirmwareVersion() const { return vantroFirmwareVersion_ / 10.0f; }

    int32_t hidReplyBudget() const { return hidReplyBudgetMs_; }
    uint16_t tunnelReplyTimeout() const { return tunnelReplyTimeoutMs_; }
    void setHidReplyBudget(int32_t milliseconds) { hidReplyBudgetMs_ = milliseconds; }
    void setTunnelReplyTimeout(uint16_t milliseconds) { tunnelReplyTimeoutMs_ = milliseconds; }

    // The HID interface of the current USB controller. A path longer than
    // kMaxHidPathLength cannot be kept and leaves the path empty.
    const std::string &controllerHidPath() const { return controllerHidPath_; }
    void setControllerHidPath(const std::string &path);
    bool openHidHandle();
    void closeHidHandle();
    void closeBootloaderHandle();
    // How many HID devices of the vendor with this product are present.
    size_t hidDeviceCount(uint16_t productId);
    // The path of the device at this position of the enumeration, or empty.
    std::string hidDevicePath(uint16_t productId, size_t position);

private:
    bool readUsbControllerCount();
    // Finds the HID interface whose parent device the USB driver names with the
    // current USB controller ID.
    void findControllerHidPath();
    bool driverInstanceMatches(const std::string &instancePath, const std::string &prefix) const;
    // The controllers' HID interfaces, listed once per registry operation as the hive is
    // read once: a refresh looks the path up for every USB controller.
    const std::vector<platform::HidDeviceInfo> &controllerInterfaces();
    bool readFeatureReply(uint8_t &replyByte);

    const platform::RegistryHive &registry_;
    platform::DriverDevice &driverDevice_;
    platform::Hid &hid_;
    platform::Sleeper &sleeper_;

    uint32_t usbControllerCount_ = 0;
    std::array<uint8_t, 255> usbControllerList_{};
    bool usbListValid_ = false;
    uint32_t currentUsbControllerId_ = 99;
    uint32_t serialControllerCount_ = 0;
    std::array<uint8_t, 255> serialControllerList_{};
    bool serialListValid_ = false;
    int32_t currentSerialControllerId_ = -1;

    std::string controllerHidPath_;
    std::vector<platform::HidDeviceInfo> controllerInterfaces_;
    uint64_t interfacesListedIn_ = 0;  // the registry operation of that list; 0 none
    std::unique_ptr<platform::HidDevice> hidHandle_;
    std::unique_ptr<platform::HidDevice> bootloaderHandle_;
    int32_t hidReplyBudgetMs_ = 50;
    uint16_t tunnelReplyTimeoutMs_ = 50;
    bool featureOnlyOpen_ = true;
    uint16_t vantroFirmwareVersion_ = 0;
};

}  // namespace korvex::link
