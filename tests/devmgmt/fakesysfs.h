#pragma once

#include <cstdint>
#include <string>

namespace korvex::test {

// A sysfs tree in a folder, laid out as the kernel lays it out: devices below
// devices/, links to them in bus/usb/devices, one interface per USB device and
// optionally a HID device below it.
class FakeSysfs {
public:
    explicit FakeSysfs(std::string root);

    void addUsbDevice(const std::string &busPort, uint16_t vendor, uint16_t product,
                      const std::string &productName, int hidInstance = -1);

    const std::string &root() const { return root_; }
    std::string deviceFolder(const std::string &busPort) const;
    std::string interfaceFolder(const std::string &busPort) const;
    std::string authorized(const std::string &folder) const;
    void setAuthorized(const std::string &folder, bool value) const;

private:
    std::string root_;
};

}  // namespace korvex::test
