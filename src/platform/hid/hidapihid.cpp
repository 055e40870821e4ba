#include "platform/hid/hidapihid.h"

#include <hidapi/hidapi.h>

#include <QString>
#include <set>

#include "platform/hid/hidapidevice.h"
#include "platform/hid/hidopenfirst.h"

namespace korvex::platform {

namespace {

// hidapi wants one hid_init per process before anything else.
bool hidapiReady() {
    static const bool ready = hid_init() == 0;
    return ready;
}

HidDeviceInfo deviceInfo(const hid_device_info &info) {
    HidDeviceInfo device;
    device.path = info.path != nullptr ? info.path : "";
    device.vendorId = info.vendor_id;
    device.productId = info.product_id;
    device.versionNumber = info.release_number;
    if (info.product_string != nullptr) {
        device.productString = info.product_string;
    }
    if (info.serial_number != nullptr) {
        device.uniqueId = QString::fromWCharArray(info.serial_number).toStdString();
    }
    return device;
}

}  // namespace

std::vector<HidDeviceInfo> HidapiHid::enumerate(uint16_t vendorId, uint16_t productId) {
    std::vector<HidDeviceInfo> devices;
    if (!hidapiReady()) {
        return devices;
    }
    hid_device_info *first = hid_enumerate(vendorId, productId);
    // hidapi lists one entry per top-level collection (a controller's command-byte
    // collection and its touch screen), all with the device's one hidraw path and
    // identity. The system talks to devices: each is listed once, so that counts and
    // positions name controllers, and its path reaches the command-byte collection too.
    std::set<std::string> listedPaths;
    for (const hid_device_info *info = first; info != nullptr; info = info->next) {
        HidDeviceInfo device = deviceInfo(*info);
        if (listedPaths.insert(device.path).second) {
            devices.push_back(std::move(device));
        }
    }
    hid_free_enumeration(first);
    return devices;
}

std::unique_ptr<HidDevice> HidapiHid::openPath(const std::string &path, HidOpenMode) {
    if (!hidapiReady()) {
        return nullptr;
    }
    hid_device *device = hid_open_path(path.c_str());
    if (device == nullptr) {
        return nullptr;
    }
    return std::make_unique<HidapiDevice>(device);
}

std::unique_ptr<HidDevice> HidapiHid::openFirst(uint16_t vendorId, uint16_t productId,
                                                HidOpenMode mode) {
    return openFirstListed(*this, vendorId, productId, mode);
}

}  // namespace korvex::platform
