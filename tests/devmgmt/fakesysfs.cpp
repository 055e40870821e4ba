#include "fakesysfs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/filecontents.h"

namespace korvex::test {

namespace fs = std::filesystem;

namespace {

// Replaces the file's contents and ends them with a newline, as sysfs attributes do.
void writeFile(const fs::path &path, const std::string &text) {
    std::ofstream(path) << text << "\n";
}

// Gives lower-case digits filled up with zeros: 0x46D with four digits becomes 046d.
std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// Devices may share a driver, so an existing driver folder is accepted. The link's target ends in
// the driver's name.
void linkDriver(const fs::path &folder, const fs::path &driver) {
    fs::create_directories(driver);
    fs::create_directory_symlink(driver, folder / "driver");
}

}  // namespace

FakeSysfs::FakeSysfs(std::string root) : root_(std::move(root)) {
    fs::create_directories(fs::path(root_) / "bus/usb/devices");
    fs::create_directories(fs::path(root_) / "devices/pci0000:00/0000:00:14.0/usb1");
}

std::string FakeSysfs::deviceFolder(const std::string &busPort) const {
    return root_ + "/devices/pci0000:00/0000:00:14.0/usb1/" + busPort;
}

// The suffix :1.0 means configuration 1, interface 0, so device 1-1 has the interface 1-1:1.0.
std::string FakeSysfs::interfaceFolder(const std::string &busPort) const {
    return deviceFolder(busPort) + "/" + busPort + ":1.0";
}

void FakeSysfs::addUsbDevice(const std::string &busPort, uint16_t vendor, uint16_t product,
                             const std::string &productName, int hidInstance) {
    const fs::path device = deviceFolder(busPort);
    fs::create_directories(device);
    writeFile(device / "idVendor", hex(vendor, 4));
    writeFile(device / "idProduct", hex(product, 4));
    writeFile(device / "bcdDevice", "0100");
    writeFile(device / "bDeviceClass", "00");
    writeFile(device / "bDeviceSubClass", "00");
    writeFile(device / "bDeviceProtocol", "00");
    writeFile(device / "product", productName);
    writeFile(device / "authorized", "1");
    linkDriver(device, fs::path(root_) / "bus/usb/drivers/usb");
    fs::create_directory_symlink(device, fs::path(root_) / "bus/usb/devices" / busPort);
    const fs::path interface = interfaceFolder(busPort);
    fs::create_directories(interface);
    writeFile(interface / "bInterfaceNumber", "00");
    writeFile(interface / "bInterfaceClass", "03");
    writeFile(interface / "bInterfaceSubClass", "00");
    writeFile(interface / "bInterfaceProtocol", "00");
    writeFile(interface / "authorized", "1");
    fs::create_directory_symlink(interface,
                                 fs::path(root_) / "bus/usb/devices" / interface.filename());
    if (hidInstance >= 0) {
        std::string name = "0003:" + hex(vendor, 4) + ":" + hex(product, 4) + "." +
                           hex(static_cast<unsigned>(hidInstance), 4);
        for (char &character : name) {
            character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
        }
        const fs::path hid = interface / name;
        fs::create_directories(hid);
        writeFile(hid / "uevent", "DRIVER=hid-generic\nHID_NAME=" + productName);
        linkDriver(hid, fs::path(root_) / "bus/hid/drivers/hid-generic");
        linkHidDevice(hid);
    }
}

void FakeSysfs::addHidDeviceWithoutUsb(const std::string &name, const std::string &productName,
                                       uint16_t version) {
    const fs::path hid = fs::path(root_) / "devices/virtual/misc/uhid" / name;
    fs::create_directories(hid / "input/input7/id");
    writeFile(hid / "uevent", "DRIVER=hid-multitouch\nHID_NAME=" + productName);
    writeFile(hid / "input/input7/id/version", hex(version, 4));
    linkDriver(hid, fs::path(root_) / "bus/hid/drivers/hid-multitouch");
    linkHidDevice(hid);
}

void FakeSysfs::linkHidDevice(const fs::path &hid) const {
    const fs::path devices = fs::path(root_) / "bus/hid/devices";
    fs::create_directories(devices);
    fs::create_directory_symlink(hid, devices / hid.filename());
}

std::string FakeSysfs::authorized(const std::string &folder) const {
    std::string value = fileContents(folder + "/authorized");
    // Takes off the newline that writeFile added, so that tests can compare with a plain 0 or 1.
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

void FakeSysfs::setAuthorized(const std::string &folder, bool value) const {
    writeFile(fs::path(folder) / "authorized", value ? "1" : "0");
}

}  // namespace korvex::test
