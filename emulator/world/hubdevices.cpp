// The HID devices the hub lists: the serial driver's tunnel device, each USB
// controller's HID interface, and controllers in their boot loader.
#include <QString>
#include <chrono>

#include "driver/requestcodes.h"
#include "setup/hex.h"
#include "world/devicenodes.h"
#include "world/world.h"

namespace korvex::emu {

namespace {

constexpr uint16_t kTunnelProduct = 0x8100;
constexpr const char *kTunnelPath =
    "\\\\?\\hid#vid_2b6f&pid_8100#1&2d595ca7&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
// The largest feature report the tunnel device declares.
constexpr size_t kTunnelReportSize = 512;
constexpr size_t kTunnelHeader = 9;
constexpr size_t kBootloaderReportSize = 65;

const char *channelOf(const HubDevice &device) {
    return device.throughKernel ? "uhid" : "hid";
}

}  // namespace

std::vector<HubDevice> World::usbHidDevicesLocked(bool throughKernel) {
    std::vector<HubDevice> devices;
    for (const auto &controller : controllers_) {
        if (controller->kind() != ControllerKind::Usb || !controller->attached() ||
            !hidNodeActive(*controller)) {
            continue;
        }
        HubDevice device;
        device.position = controller->position();
        device.generation = controller->generation();
        device.path = hubPathOf(*controller);
        device.throughKernel = throughKernel;
        device.parentIdPrefix = controller->setup().parentIdPrefix;
        if (controller->inBootloader()) {
            device.type = HubDevice::Type::Bootloader;
            device.productId = kBootloaderProduct;
            device.versionNumber = 0x0001;
            device.productString = "KORVEX Boot Loader";
        } else {
            device.type = HubDevice::Type::Interface;
            device.productId = kInterfaceProduct;
            device.versionNumber = controller->setup().hidVersion;
            device.productString = controller->setup().productString;
        }
        devices.push_back(device);
    }
    return devices;
}

void World::moveUsbDevicesToKernel() {
    std::lock_guard<std::mutex> lock(mutex_);
    usbDevicesInKernel_ = true;
}

std::vector<HubDevice> World::kernelHidDevices() {
    std::lock_guard<std::mutex> lock(mutex_);
    return usbDevicesInKernel_ ? usbHidDevicesLocked(true) : std::vector<HubDevice>();
}

std::vector<HubDevice> World::hubDevices() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HubDevice> devices;
    if (serial_.setup.present) {
        devices.push_back(HubDevice{HubDevice::Type::Tunnel, -1, 0, kTunnelPath, kTunnelProduct,
                                    0x0100, "KORVEX Serial Touch Driver", false, ""});
    }
    if (!usbDevicesInKernel_) {
        const std::vector<HubDevice> usbDevices = usbHidDevicesLocked(false);
        devices.insert(devices.end(), usbDevices.begin(), usbDevices.end());
    }
    return devices;
}

std::optional<HubDevice> World::findHubDevice(const std::string &path) {
    const QString wanted = QString::fromStdString(path);
    for (const HubDevice &device : hubDevices()) {
        if (QString::fromStdString(device.path).compare(wanted, Qt::CaseInsensitive) == 0) {
            return device;
        }
    }
    return std::nullopt;
}

bool World::hubDeviceValid(const HubDevice &device) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (device.type == HubDevice::Type::Tunnel) {
        return serial_.setup.present;
    }
    const auto &controller = controllers_[static_cast<size_t>(device.position)];
    return controller->attached() && controller->generation() == device.generation;
}

int World::hubSendFeature(const HubDevice &device, const std::vector<uint8_t> &report,
                          std::string &error) {
    if (device.type == HubDevice::Type::Tunnel) {
        // The tunnel takes its requests with get-feature; a set-feature is accepted
        // and ignored, as the driver's report descriptor allows it.
        return static_cast<int>(report.size());
    }
    if (!hubDeviceValid(device)) {
        error = "device is not connected";
        return -1;
    }
    if (device.type == HubDevice::Type::Bootloader) {
        error = "the boot loader takes output reports only";
        return -1;
    }
    if (report.size() < 2 || report[0] != 0) {
        error = "command byte reports are report 0 with one byte";
        return -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    EmulatedController &controller = *controllers_[static_cast<size_t>(device.position)];
    const bool sent = controller.sendByte(report[1]);
    // The reply the firmware has ready; not-ready polls come before it.
    LogEntry entry{channelOf(device), device.position, "byte", report[1], {report[1]}, {},
                   sent ? 0 : -1};
    if (sent) {
        entry.out = {controller.reply()};
    }
    log_.add(std::move(entry));
    if (!sent) {
        error = "transfer failed";
        return -1;
    }
    return static_cast<int>(report.size());
}

int World::hubGetFeature(const HubDevice &device, std::vector<uint8_t> &report,
                         std::string &error) {
    if (device.type == HubDevice::Type::Tunnel) {
        if (!hubDeviceValid(device)) {
            error = "device is not connected";
            return -1;
        }
        if (report.size() < kTunnelHeader || report.size() > kTunnelReportSize || report[0] != 0) {
            error = "not a tunnel request report";
            return -1;
        }
        const uint32_t code = driver::readU32(report, 1);
        const uint32_t length = driver::readU32(report, 5);
        if (length > report.size() - kTunnelHeader) {
            error = "tunnel request longer than its report";
            return -1;
        }
        std::vector<uint8_t> data(report.begin() + kTunnelHeader,
                                  report.begin() + kTunnelHeader + length);
        const driver::DriverAnswer answer =
            driverRequest(ControllerKind::Serial, code, std::move(data));
        if (answer.status != driver::driver_status::kSuccess) {
            error = "driver request failed with status " + std::to_string(answer.status);
            return -1;
        }
        std::copy(answer.data.begin(), answer.data.end(), report.begin() + kTunnelHeader);
        return static_cast<int>(report.size());
    }
    if (!hubDeviceValid(device)) {
        error = "device is not connected";
        return -1;
    }
    if (device.type == HubDevice::Type::Bootloader) {
        error = "the boot loader has no feature reports";
        return -1;
    }
    if (report.size() < 2 || report[0] != 0) {
        error = "command byte reports are report 0 with one byte";
        return -1;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    EmulatedController &controller = *controllers_[static_cast<size_t>(device.position)];
    pauseUnlocked(lock, controller.setup().faults.delayMs);
    if (!controller.attached() || controller.generation() != device.generation) {
        error = "device is not connected";
        return -1;
    }
    const std::optional<uint8_t> reply = controller.pollReply();
    deviceChanged(controller);
    if (!reply) {
        log_.add(LogEntry{channelOf(device),
                          device.position,
                          "byte",
                          controller.lastByte(),
                          {controller.lastByte()},
                          {},
                          -1});
        error = "transfer failed";
        return -1;
    }
    report[1] = *reply;
    std::fill(report.begin() + 2, report.end(), 0);
    return 2;
}

int World::hubWriteOutput(const HubDevice &device, const std::vector<uint8_t> &report,
                          std::string &error) {
    if (!hubDeviceValid(device)) {
        error = "device is not connected";
        return -1;
    }
    if (device.type != HubDevice::Type::Bootloader) {
        error = "the device takes no output reports";
        return -1;
    }
    if (report.size() != kBootloaderReportSize || report[0] != 0) {
        error = "boot loader reports are report 0 with 64 bytes";
        return -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    EmulatedController &controller = *controllers_[static_cast<size_t>(device.position)];
    std::vector<uint8_t> answer = controller.takeBootloaderReport(report);
    log_.add(LogEntry{device.throughKernel ? "uhid" : "bootloader", device.position, "report",
                      report[1], report, std::move(answer), 0});
    inputArrived_.notify_all();
    return static_cast<int>(report.size());
}

int World::hubReadInput(const HubDevice &device, size_t maximum, int waitMs,
                        std::vector<uint8_t> &report, std::string &error) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (device.type == HubDevice::Type::Tunnel) {
            report.clear();
            return 0;
        }
        EmulatedController &controller = *controllers_[static_cast<size_t>(device.position)];
        if (!controller.attached() || controller.generation() != device.generation) {
            error = "device is not connected";
            return -1;
        }
        const auto nextLate = controller.releaseLateReports();
        if (!controller.inputReports.empty()) {
            report = std::move(controller.inputReports.front());
            controller.inputReports.pop_front();
            controller.answerRead();
            deviceChanged(controller);
            if (report.size() > maximum) {
                report.resize(maximum);
            }
            return static_cast<int>(report.size());
        }
        if (waitMs == 0 || stopping_) {
            report.clear();
            return 0;
        }
        // Waiting for ever still wakes now and then, so a stopping hub is not held up.
        const auto slice = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        if (waitMs > 0 && std::chrono::steady_clock::now() >= deadline) {
            report.clear();
            return 0;
        }
        auto wakeUp = waitMs > 0 ? std::min(deadline, slice) : slice;
        if (nextLate) {
            wakeUp = std::min(wakeUp, *nextLate);
        }
        inputArrived_.wait_until(lock, wakeUp);
    }
}

}  // namespace korvex::emu
