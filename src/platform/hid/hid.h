#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvex::platform {

struct HidDeviceInfo {
    std::string path;  // open with Hid::openPath
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;  // the HID attributes' version (bcdDevice)
    std::wstring productString;
    // The kernel's unique ID of a hidraw device (its USB serial number, or what a uhid
    // device was created with); empty for the hub's devices, whose paths name their parent.
    std::string uniqueId;
};

struct HidAttributes {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
};

enum class HidOpenMode {
    FeatureOnly,  // no read/write access: feature reports only
    ReadWrite,
};

// One open HID device. Report buffers follow hidapi: byte 0 is the report ID.
// Functions returning int give the bytes transferred, or -1 on failure.
class HidDevice {
public:
    virtual ~HidDevice() = default;

    virtual int sendFeatureReport(const uint8_t *data, size_t length) = 0;
    // Fills data (byte 0 holds the report ID asked for) and returns the bytes read
    // including the report ID; gives up after 3000 ms.
    virtual int getFeatureReport(uint8_t *data, size_t length) = 0;
    virtual int writeOutputReport(const uint8_t *data, size_t length) = 0;
    // Reads one input report without a leading report ID. In non-blocking mode
    // returns 0 at once when none is waiting.
    virtual int readInputReport(uint8_t *data, size_t length) = 0;
    virtual bool setNonBlocking(bool nonBlocking) = 0;
    virtual std::wstring productString() = 0;
    // False when the device has none to give (a hidraw device with neither a USB
    // device above it nor an input device knows no version).
    virtual bool attributes(HidAttributes &attributes) = 0;
    virtual std::string lastError() const = 0;
};

// The HID layer: hidapi (hidraw) for real controllers and the emulator's HID hub.
class Hid {
public:
    virtual ~Hid() = default;

    // Every device with these IDs, in enumeration order.
    virtual std::vector<HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) = 0;
    virtual std::unique_ptr<HidDevice> openPath(const std::string &path, HidOpenMode mode) = 0;
    // The first device that enumerate() lists.
    virtual std::unique_ptr<HidDevice> openFirst(uint16_t vendorId, uint16_t productId,
                                                 HidOpenMode mode) = 0;
};

// Both backends, always consulted together: hidapi's devices, then the hub's
// (KORVEX_RUNTIME_DIR/hid). Paths of the hub's shape (\\?\hid#vid_...) open on the hub.
std::unique_ptr<Hid> createSystemHid();

}  // namespace korvex::platform
