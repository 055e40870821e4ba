#pragma once

#include <hidapi/hidapi.h>

#include <cstdint>
#include <string>

#include "platform/hid/hid.h"

namespace korvex::platform {

// One open hidapi device; closes it on destruction.
class HidapiDevice : public HidDevice {
public:
    explicit HidapiDevice(hid_device *device) : device_(device) {}
    ~HidapiDevice() override;
    HidapiDevice(const HidapiDevice &) = delete;
    HidapiDevice &operator=(const HidapiDevice &) = delete;

    int sendFeatureReport(const uint8_t *data, size_t length) override;
    int getFeatureReport(uint8_t *data, size_t length) override;
    int writeOutputReport(const uint8_t *data, size_t length) override;
    int readInputReport(uint8_t *data, size_t length) override;
    bool setNonBlocking(bool nonBlocking) override;
    std::wstring productString() override;
    bool attributes(HidAttributes &attributes) override;
    std::string lastError() const override;

private:
    hid_device *device_;
};

}  // namespace korvex::platform
