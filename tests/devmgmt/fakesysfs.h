#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace korvex::test {

// A sysfs tree in a folder, laid out as the kernel lays it out: devices below
// devices/, links to them in bus/usb/devices, one interface per USB device and
// optionally a HID device below it (linked in bus/hid/devices, as the kernel does).
class FakeSysfs {
public:
    explicit FakeSysfs(std::string root);

    void addUsbDevice(const std::string &busPort, uint16_t vendor, uint16_t product,
                      const std::string &productName, int hidInstance = -1);

    // A HID device with no USB device above it, as /dev/uhid makes one: its input
    // device carries the version.
    void addHidDeviceWithoutUsb(const std::string &name, const std::string &productName,
                                uint16_t version);

    const std::string &root() const { return root_; }
    std::string deviceFolder(const std::string &busPort) const;
    std::string interfaceFolder(const std::string &busPort) const;
    std::string authorized(const std::string &folder) const;
    void setAuthorized(const std::string &folder, bool value) const;

private:
    void linkHidDevice(const std::filesystem::path &hid) const;

    std::string root_;
};

}  // namespace korvex::test
