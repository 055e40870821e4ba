/*
 * Collects text facts about a HID device from libudev, so that the caller can describe it without
 * holding udev handles. readHidDeviceFacts() takes the device's own properties and those of its
 * USB ancestor, then readChildren() scans the devices below it for hidraw nodes and input devices.
 * A missing property becomes empty text, and children that are being removed or have already gone
 * are left out.
 */
#include "platform/input/udevfacts.h"

#include <libudev.h>

#include <map>
#include <string_view>

namespace korvex::platform::input {

namespace {

// libudev returns null for a value that does not exist, and a std::string must not be built from
// null.
std::string textOf(const char *text) {
    return text ? text : "";
}

std::string propertyOf(udev_device *device, const char *name) {
    return textOf(udev_device_get_property_value(device, name));
}

// The kernel puts the input device's name in quotes in its uevent.
std::string unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

// The check for a slash keeps apart paths that merely begin alike: with top "/a/input1",
// "/a/input1/event3" matches but "/a/input12" does not. An empty top matches nothing, so no child
// is skipped then.
bool isAtOrBelow(const std::string &path, const std::string &top) {
    return !top.empty() && path.compare(0, top.size(), top) == 0 &&
           (path.size() == top.size() || path[top.size()] == '/');
}

// Owns one reference to a udev device and drops it at the end of the scope, which covers each
// early continue in the scan. It may hold null, which udev_device_unref() accepts, so get() has to
// be checked before use.
struct DeviceRef {
    explicit DeviceRef(udev_device *device) : device_(device) {}
    ~DeviceRef() { udev_device_unref(device_); }
    DeviceRef(const DeviceRef &) = delete;
    DeviceRef &operator=(const DeviceRef &) = delete;
    udev_device *get() const { return device_; }

private:
    udev_device *device_;
};

void readChildren(struct udev *context, udev_device *hidDevice, const std::string &gone,
                  HidDeviceFacts &facts) {
    udev_enumerate *enumerate = udev_enumerate_new(context);
    if (!enumerate) {
        return;
    }
    // The match covers the whole subtree and not just direct children, so the event nodes below
    // the input devices are found as well.
    udev_enumerate_add_match_parent(enumerate, hidDevice);
    udev_enumerate_scan_devices(enumerate);
    // Input devices (inputN, with the name and capabilities) and their event nodes
    // (eventN below them), joined by the input device's path.
    std::map<std::string, InputDeviceFacts> inputs;
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
        const std::string path = udev_list_entry_get_name(entry);
        if (isAtOrBelow(path, gone)) {
            continue;
        }
        DeviceRef child(udev_device_new_from_syspath(context, path.c_str()));
        // A device can disappear between the scan and this lookup; the others are still worth
        // reading.
        if (!child.get()) {
            continue;
        }
        const std::string subsystem = textOf(udev_device_get_subsystem(child.get()));
        const std::string node = textOf(udev_device_get_devnode(child.get()));
        const std::string sysname = textOf(udev_device_get_sysname(child.get()));
        if (subsystem == "hidraw" && !node.empty()) {
            facts.hidrawNodes.push_back(node);
        } else if (subsystem == "input" && std::string_view(sysname).starts_with("event")) {
            udev_device *parent = udev_device_get_parent(child.get());
            if (parent && !node.empty()) {
                // Either order of the scan works: whichever of inputN and its eventN comes first
                // creates the entry under inputN's path, and the other completes it.
                inputs[textOf(udev_device_get_syspath(parent))].eventNode = node;
            }
        } else if (subsystem == "input" && udev_device_get_property_value(child.get(), "NAME")) {
            InputDeviceFacts &input = inputs[path];
            input.name = unquoted(propertyOf(child.get(), "NAME"));
            input.product = propertyOf(child.get(), "PRODUCT");
            input.properties = propertyOf(child.get(), "PROP");
            input.absolute = propertyOf(child.get(), "ABS");
        }
    }
    udev_enumerate_unref(enumerate);
    // The map sorts by path as text, so input10 comes before input9 under the same parent.
    for (auto &[path, input] : inputs) {
        // An entry with neither name nor product has at most an event node to show for itself, as
        // when its input device vanished during the scan, and cannot be told apart from others.
        if (!input.name.empty() || !input.product.empty()) {
            facts.inputs.push_back(std::move(input));
        }
    }
}

}  // namespace

HidDeviceFacts readHidDeviceFacts(struct udev *context, udev_device *hidDevice,
                                  const std::string &gone) {
    HidDeviceFacts facts;
    facts.syspath = textOf(udev_device_get_syspath(hidDevice));
    facts.sysname = textOf(udev_device_get_sysname(hidDevice));
    facts.hidId = propertyOf(hidDevice, "HID_ID");
    facts.hidName = propertyOf(hidDevice, "HID_NAME");
    facts.hidPhys = propertyOf(hidDevice, "HID_PHYS");
    facts.hidUniq = propertyOf(hidDevice, "HID_UNIQ");
    // The parent is owned by the child device; no reference to drop.
    if (udev_device *usb =
            udev_device_get_parent_with_subsystem_devtype(hidDevice, "usb", "usb_device")) {
        facts.usbSysname = textOf(udev_device_get_sysname(usb));
        if (const char *bcd = udev_device_get_sysattr_value(usb, "bcdDevice")) {
            facts.usbBcdDevice = bcd;
        }
    }
    readChildren(context, hidDevice, gone, facts);
    return facts;
}

}  // namespace korvex::platform::input
