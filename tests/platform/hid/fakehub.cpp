#include "fakehub.h"

#include <strings.h>

#include <chrono>
#include <thread>
#include <utility>

#include "platform/hid/hubprotocol.h"
#include "platform/system/wire.h"

namespace korvex::test {

using platform::WireReader;
using platform::WireWriter;
namespace hub = platform::hub;

namespace {

std::vector<uint8_t> failure(const std::string &text) {
    WireWriter reply;
    reply.i32(-1);
    reply.text(text);
    return reply.take();
}

std::vector<uint8_t> success(int32_t status, const std::vector<uint8_t> &results = {}) {
    WireWriter reply;
    reply.i32(status);
    reply.raw(results);
    return reply.take();
}

}  // namespace

FakeHub::FakeHub(const std::string &socketPath, std::vector<FakeHubDevice> devices)
    : devices_(std::move(devices)), server_(socketPath, [this](int fd) { serve(fd); }) {}

FakeHub::~FakeHub() {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    inputArrived_.notify_all();
}

void FakeHub::queueInputReport(std::vector<uint8_t> report) {
    const std::lock_guard lock(mutex_);
    inputReports_.push_back(std::move(report));
    inputArrived_.notify_all();
}

void FakeHub::failNextCall(std::string errorText) {
    const std::lock_guard lock(mutex_);
    failText_ = std::move(errorText);
}

void FakeHub::garbleNextReply() {
    const std::lock_guard lock(mutex_);
    garble_ = true;
}

void FakeHub::delayFeatureReads(int milliseconds) {
    const std::lock_guard lock(mutex_);
    featureDelayMs_ = milliseconds;
}

std::vector<uint8_t> FakeHub::openModes() {
    const std::lock_guard lock(mutex_);
    return openModes_;
}

void FakeHub::serve(int connectionFd) {
    int boundDevice = -1;
    std::vector<uint8_t> request;
    while (platform::receiveMessage(connectionFd, request, -1)) {
        if (!platform::sendMessage(connectionFd, answer(request, boundDevice), -1)) {
            return;
        }
    }
}

std::vector<uint8_t> FakeHub::answer(const std::vector<uint8_t> &request, int &boundDevice) {
    WireReader reader(request);
    const uint8_t opcode = reader.u8();
    if (opcode == hub::kEnumerate) {
        const uint16_t vendorId = reader.u16();
        const uint16_t productId = reader.u16();
        WireWriter results;
        std::vector<const FakeHubDevice *> matching;
        for (const FakeHubDevice &device : devices_) {
            if ((vendorId == 0 || device.vendorId == vendorId) &&
                (productId == 0 || device.productId == productId)) {
                matching.push_back(&device);
            }
        }
        results.u32(static_cast<uint32_t>(matching.size()));
        for (const FakeHubDevice *device : matching) {
            results.text(device->path);
            results.u16(device->vendorId);
            results.u16(device->productId);
            results.u16(device->versionNumber);
            results.text(device->productUtf8);
        }
        return success(0, results.bytes());
    }
    if (opcode == hub::kOpen) {
        const uint8_t mode = reader.u8();
        const std::string path = reader.text();
        for (size_t index = 0; index < devices_.size(); ++index) {
            // Device paths compare without regard to case, as on Windows.
            if (::strcasecmp(devices_[index].path.c_str(), path.c_str()) == 0) {
                boundDevice = static_cast<int>(index);
                const std::lock_guard lock(mutex_);
                openModes_.push_back(mode);
                return success(0);
            }
        }
        return failure("no such device");
    }
    if (boundDevice < 0) {
        return failure("connection not bound to a device");
    }
    {
        const std::lock_guard lock(mutex_);
        if (!failText_.empty()) {
            return failure(std::exchange(failText_, {}));
        }
        if (std::exchange(garble_, false)) {
            return success(5, {1, 2});
        }
    }
    if (opcode == hub::kGetAttributes) {
        const FakeHubDevice &device = devices_[static_cast<size_t>(boundDevice)];
        WireWriter results;
        results.u16(device.vendorId);
        results.u16(device.productId);
        results.u16(device.versionNumber);
        return success(0, results.bytes());
    }
    if (opcode == hub::kGetProductString) {
        WireWriter results;
        results.text(devices_[static_cast<size_t>(boundDevice)].productUtf8);
        return success(0, results.bytes());
    }
    return answerDeviceCall(opcode, reader.rest());
}

std::vector<uint8_t> FakeHub::answerDeviceCall(uint8_t opcode,
                                               const std::vector<uint8_t> &arguments) {
    WireReader reader(arguments);
    std::unique_lock lock(mutex_);
    switch (opcode) {
        case hub::kSendFeatureReport:
        case hub::kWriteOutputReport:
            if (opcode == hub::kSendFeatureReport && arguments.size() >= 2) {
                lastFeatureByte_ = arguments[1];
            }
            return success(static_cast<int32_t>(arguments.size()));
        case hub::kGetFeatureReport: {
            const uint32_t length = reader.u32();
            const std::vector<uint8_t> buffer = reader.rest();
            if (featureDelayMs_ > 0) {
                inputArrived_.wait_for(lock, std::chrono::milliseconds(featureDelayMs_),
                                       [this] { return stopping_; });
            }
            if (length < 2 || buffer.empty()) {
                return failure("buffer too small");
            }
            return success(2, {buffer[0], static_cast<uint8_t>(lastFeatureByte_ + 1)});
        }
        case hub::kReadInputReport: {
            const uint32_t maximum = reader.u32();
            const int32_t wait = reader.i32();
            if (wait != 0) {
                inputArrived_.wait(lock, [this] { return stopping_ || !inputReports_.empty(); });
            }
            if (inputReports_.empty()) {
                return success(0);
            }
            std::vector<uint8_t> report = std::move(inputReports_.front());
            inputReports_.pop_front();
            report.resize(std::min<size_t>(report.size(), maximum));
            return success(static_cast<int32_t>(report.size()), report);
        }
        default:
            return failure("unknown opcode");
    }
}

}  // namespace korvex::test
