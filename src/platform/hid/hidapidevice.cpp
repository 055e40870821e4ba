#include "platform/hid/hidapidevice.h"

#include <QString>

#include "platform/hid/hidrawversion.h"

namespace korvex::platform {

namespace {

// Long enough for any USB string descriptor (at most 126 UTF-16 units).
constexpr size_t kStringCapacity = 256;

}  // namespace

HidapiDevice::~HidapiDevice() {
    hid_close(device_);
}

int HidapiDevice::sendFeatureReport(const uint8_t *data, size_t length) {
    return hid_send_feature_report(device_, data, length);
}

int HidapiDevice::getFeatureReport(uint8_t *data, size_t length) {
    return hid_get_feature_report(device_, data, length);
}

int HidapiDevice::writeOutputReport(const uint8_t *data, size_t length) {
    return hid_write(device_, data, length);
}

int HidapiDevice::readInputReport(uint8_t *data, size_t length) {
    return hid_read(device_, data, length);
}

bool HidapiDevice::setNonBlocking(bool nonBlocking) {
    return hid_set_nonblocking(device_, nonBlocking ? 1 : 0) == 0;
}

std::wstring HidapiDevice::productString() {
    wchar_t text[kStringCapacity] = {};
    if (hid_get_product_string(device_, text, kStringCapacity) != 0) {
        return {};
    }
    text[kStringCapacity - 1] = L'\0';
    return text;
}

bool HidapiDevice::attributes(HidAttributes &attributes) {
    // The information belongs to the device handle; hidapi frees it on close.
    const hid_device_info *info = hid_get_device_info(device_);
    if (info == nullptr) {
        return false;
    }
    const std::optional<uint16_t> version =
        hidrawVersion(info->path != nullptr ? info->path : "", info->release_number);
    if (!version) {
        return false;
    }
    attributes.vendorId = info->vendor_id;
    attributes.productId = info->product_id;
    attributes.versionNumber = *version;
    return true;
}

std::string HidapiDevice::lastError() const {
    const wchar_t *text = hid_error(device_);
    return text != nullptr ? QString::fromWCharArray(text).toStdString() : std::string();
}

}  // namespace korvex::platform
