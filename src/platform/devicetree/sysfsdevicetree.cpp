#include "platform/devicetree/sysfsdevicetree.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/hid/hidrawversion.h"
#include "platform/system/uniquefd.h"

namespace korvex::platform {

namespace fs = std::filesystem;

namespace {

std::string attribute(const fs::path &folder, const char *name) {
    std::ifstream file(folder / name);
    std::string value;
    std::getline(file, value);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) {
        value.pop_back();
    }
    return value;
}

unsigned hexAttribute(const fs::path &folder, const char *name) {
    return static_cast<unsigned>(std::strtoul(attribute(folder, name).c_str(), nullptr, 16));
}

// A missing attribute (older kernels, interfaces) counts as authorised.
bool authorized(const fs::path &folder) {
    return attribute(folder, "authorized") != "0";
}

std::string driverOf(const fs::path &folder) {
    std::error_code error;
    const fs::path target = fs::read_symlink(folder / "driver", error);
    return error ? std::string() : target.filename().string();
}

__attribute__((format(printf, 1, 2))) std::string format(const char *pattern, ...) {
    char text[64];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    return text;
}

std::vector<fs::path> sortedChildren(const fs::path &folder) {
    std::vector<fs::path> children;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, error)) {
        children.push_back(entry.path());
    }
    std::sort(children.begin(), children.end());
    return children;
}

// HID devices are named bus:vendor:product.instance, all in hex.
bool hidDeviceName(const std::string &name, unsigned &vendor, unsigned &product) {
    unsigned bus = 0;
    unsigned instance = 0;
    int length = 0;
    return name.size() == 19 &&
           std::sscanf(name.c_str(), "%4x:%4x:%4x.%4x%n", &bus, &vendor, &product, &instance,
                       &length) == 4 &&
           length == 19;
}

std::string hidName(const fs::path &folder) {
    std::ifstream uevent(folder / "uevent");
    std::string line;
    while (std::getline(uevent, line)) {
        if (line.rfind("HID_NAME=", 0) == 0) {
            return line.substr(9);
        }
    }
    return "HID device";
}

std::string relativeTo(const fs::path &root, const fs::path &path) {
    return path.lexically_relative(root).string();
}

// What the kernel said when an `authorized` attribute would not change.
std::string attributeWriteFailure(const std::string &path, int error) {
    if (error == EACCES || error == EPERM) {
        return "removing and finding USB devices again needs root: the kernel refused to "
               "change " +
               path + " (" + std::strerror(error) + ")";
    }
    return "cannot change " + path + ": " + std::strerror(error);
}

bool writeAuthorized(const fs::path &path, bool value, std::string &error) {
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    const char digit = value ? '1' : '0';
    if (!fd.valid() || ::write(fd.get(), &digit, 1) != 1) {
        error = attributeWriteFailure(path.string(), errno);
        return false;
    }
    return true;
}

}  // namespace

SysfsDeviceTree::SysfsDeviceTree(std::string root, std::string recordPath)
    : root_(std::move(root)), record_(std::move(recordPath)) {}

void SysfsDeviceTree::scanDevice(const std::string &name, std::vector<Entry> &entries) const {
    std::error_code error;
    const fs::path canonicalRoot = fs::canonical(root_, error);
    const fs::path device = fs::canonical(fs::path(root_) / "bus/usb/devices" / name, error);
    if (error) {
        return;
    }
    const unsigned vendor = hexAttribute(device, "idVendor");
    const unsigned product = hexAttribute(device, "idProduct");
    const unsigned revision = hexAttribute(device, "bcdDevice");
    unsigned deviceClass = hexAttribute(device, "bDeviceClass");
    unsigned subClass = hexAttribute(device, "bDeviceSubClass");
    unsigned protocol = hexAttribute(device, "bDeviceProtocol");
    std::vector<fs::path> interfaces;
    for (const fs::path &child : sortedChildren(device)) {
        if (child.filename().string().rfind(name + ":", 0) == 0) {
            interfaces.push_back(child);
        }
    }
    // A device that leaves its class to its interfaces is known by the first one.
    if (deviceClass == 0 && !interfaces.empty()) {
        deviceClass = hexAttribute(interfaces.front(), "bInterfaceClass");
        subClass = hexAttribute(interfaces.front(), "bInterfaceSubClass");
        protocol = hexAttribute(interfaces.front(), "bInterfaceProtocol");
    }
    Entry usb;
    usb.node.instanceId = format("USB\\VID_%04X&PID_%04X\\", vendor, product) + name;
    usb.node.hardwareIds = {format("USB\\VID_%04X&PID_%04X&REV_%04X", vendor, product, revision),
                            format("USB\\VID_%04X&PID_%04X", vendor, product)};
    usb.node.compatibleIds = {
        format("USB\\Class_%02X&SubClass_%02X&Prot_%02X", deviceClass, subClass, protocol),
        format("USB\\Class_%02X&SubClass_%02X", deviceClass, subClass),
        format("USB\\Class_%02X", deviceClass)};
    usb.node.setupClass = "USB";
    usb.node.description = attribute(device, "product");
    usb.node.driver = driverOf(device);
    usb.node.present = authorized(device);
    usb.authorizedPath = relativeTo(canonicalRoot, device / "authorized");
    entries.push_back(usb);
    if (!usb.node.present) {
        return;  // the kernel has taken its interfaces away
    }
    for (const fs::path &interface : interfaces) {
        if (!authorized(interface)) {
            continue;
        }
        for (const fs::path &child : sortedChildren(interface)) {
            const std::string childName = child.filename().string();
            unsigned hidVendor = 0;
            unsigned hidProduct = 0;
            if (!hidDeviceName(childName, hidVendor, hidProduct)) {
                continue;
            }
            Entry hid;
            hid.node.instanceId =
                format("HID\\VID_%04X&PID_%04X\\", hidVendor, hidProduct) + childName;
            hid.node.hardwareIds = {
                format("HID\\VID_%04X&PID_%04X&REV_%04X", hidVendor, hidProduct, revision),
                format("HID\\VID_%04X&PID_%04X", hidVendor, hidProduct)};
            hid.node.compatibleIds = {"HID_DEVICE"};
            hid.node.setupClass = "HIDClass";
            hid.node.description = hidName(child);
            hid.node.driver = driverOf(child);
            hid.node.present = true;
            hid.authorizedPath = relativeTo(canonicalRoot, interface / "authorized");
            entries.push_back(hid);
        }
    }
}

void SysfsDeviceTree::scanHidWithoutUsb(std::vector<Entry> &entries) const {
    for (const fs::path &entry : sortedChildren(fs::path(root_) / "bus/hid/devices")) {
        const std::string name = entry.filename().string();
        unsigned vendor = 0;
        unsigned product = 0;
        std::error_code error;
        const fs::path device = fs::canonical(entry, error);
        if (error || !hidDeviceName(name, vendor, product) ||
            fs::exists(device.parent_path() / "bInterfaceNumber", error)) {
            continue;  // HID devices on a USB interface come with their USB device
        }
        Entry hid;
        hid.node.instanceId = format("HID\\VID_%04X&PID_%04X\\", vendor, product) + name;
        if (const std::optional<uint16_t> version = inputDeviceVersion(device.string())) {
            hid.node.hardwareIds.push_back(
                format("HID\\VID_%04X&PID_%04X&REV_%04X", vendor, product, *version));
        }
        hid.node.hardwareIds.push_back(format("HID\\VID_%04X&PID_%04X", vendor, product));
        hid.node.compatibleIds = {"HID_DEVICE"};
        hid.node.setupClass = "HIDClass";
        hid.node.description = hidName(device);
        hid.node.driver = driverOf(device);
        hid.node.present = true;
        entries.push_back(hid);
    }
}

bool SysfsDeviceTree::scan(std::vector<Entry> &entries, std::string &error) const {
    std::error_code status;
    if (!fs::is_directory(root_, status)) {
        error = "no device tree at " + root_;
        return false;
    }
    for (const fs::path &entry : sortedChildren(fs::path(root_) / "bus/usb/devices")) {
        const std::string name = entry.filename().string();
        if (name.find(':') == std::string::npos) {
            scanDevice(name, entries);
        }
    }
    scanHidWithoutUsb(entries);
    return true;
}

bool SysfsDeviceTree::listNodes(std::vector<DeviceNode> &nodes, std::string &error) {
    std::vector<Entry> entries;
    if (!scan(entries, error)) {
        return false;
    }
    for (Entry &entry : entries) {
        nodes.push_back(std::move(entry.node));
    }
    return true;
}

RemovalOutcome SysfsDeviceTree::removeNode(const std::string &instanceId) {
    RemovalOutcome outcome;
    std::vector<Entry> entries;
    if (!scan(entries, outcome.reason)) {
        return outcome;
    }
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry &candidate) {
        return ::strcasecmp(candidate.node.instanceId.c_str(), instanceId.c_str()) == 0;
    });
    if (entry == entries.end()) {
        outcome.reason = "no device node " + instanceId;
        return outcome;
    }
    if (entry->authorizedPath.empty()) {
        outcome.reason = entry->node.instanceId +
                         " has no USB device above it, and the kernel offers no removal "
                         "of such a device";
        return outcome;
    }
    const fs::path attributePath = fs::path(root_) / entry->authorizedPath;
    // Someone else (an administrator, a USB policy) deauthorised it: it is gone
    // already, and the record keeps only what a removal here changed, so a rescan
    // never authorises it against their will.
    if (attribute(attributePath.parent_path(), "authorized") == "0") {
        outcome.result = RemovalResult::Removed;
        return outcome;
    }
    if (!writeAuthorized(attributePath, false, outcome.reason)) {
        return outcome;
    }
    // A removal the rescan could not undo would lose the device until it is
    // plugged in again.
    if (!record_.add(entry->authorizedPath, outcome.reason)) {
        std::string ignored;
        writeAuthorized(attributePath, true, ignored);
        return outcome;
    }
    outcome.result = RemovalResult::Removed;
    return outcome;
}

bool SysfsDeviceTree::rescan(std::string &error) {
    std::vector<std::string> entries;
    if (!record_.read(entries, error)) {
        return false;
    }
    // Devices before their interfaces: a parent's path is a prefix of its children's.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    std::error_code status;
    const fs::path canonicalRoot = fs::canonical(root_, status);
    std::vector<std::string> failed;
    bool done = true;
    for (const std::string &entry : entries) {
        const fs::path path = fs::weakly_canonical(fs::path(root_) / entry, status);
        const std::string relative = relativeTo(canonicalRoot, path);
        const bool inside = !status && relative == entry && relative.rfind("..", 0) != 0 &&
                            path.filename() == "authorized";
        if (!inside || !fs::exists(path, status)) {
            continue;  // unplugged since, or not an entry this tree wrote
        }
        if (attribute(path.parent_path(), "authorized") == "0" &&
            !writeAuthorized(path, true, error)) {
            failed.push_back(entry);
            done = false;
        }
    }
    std::string recordError;
    if (!record_.replace(failed, recordError) && done) {
        error = recordError;
        done = false;
    }
    return done;
}

}  // namespace korvex::platform
