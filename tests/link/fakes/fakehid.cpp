#include "fakehid.h"

#include <algorithm>

namespace korvex::test {

namespace {

class FakeHidHandle : public platform::HidDevice {
public:
    explicit FakeHidHandle(std::shared_ptr<FakeHidDeviceState> state) : state_(std::move(state)) {
        // Closing a handle does not lower this, so it is the number of opens so far.
        ++state_->opens;
    }

    int sendFeatureReport(const uint8_t *data, size_t length) override {
        // Byte 0 is the report ID and byte 1 the command, so a shorter report has no command to
        // record. A failed send leaves no trace in the state.
        if (state_->failSend || length < 2) {
            return -1;
        }
        state_->lastCommand = data[1];
        state_->commandsSent.push_back(data[1]);
        return static_cast<int>(length);
    }

    int getFeatureReport(uint8_t *data, size_t length) override {
        // Noted before the outcome is known, so failed reads and tunnel requests are listed too.
        state_->getFeatureLengths.push_back(length);
        if (state_->onGetFeature) {
            return state_->onGetFeature(data, length);
        }
        int reply = 0;
        // Each read uses up one scripted reply, even one that stands for a failure. With {-1,
        // 0x10} the first read fails, the second gives 0x10 and the third asks replyFor about the
        // last command sent.
        if (!state_->scriptedReplies.empty()) {
            reply = state_->scriptedReplies.front();
            state_->scriptedReplies.pop_front();
        } else {
            reply = state_->replyFor(state_->lastCommand);
        }
        if (reply < 0 || length < 2) {
            return -1;
        }
        data[1] = static_cast<uint8_t>(reply);
        // The length counts the report ID and the single reply byte, whatever the size of the
        // buffer.
        return 2;
    }

    int writeOutputReport(const uint8_t *data, size_t length) override {
        state_->outputReports.emplace_back(data, data + length);
        return static_cast<int>(length);
    }

    int readInputReport(uint8_t *data, size_t length) override {
        if (state_->inputReports.empty()) {
            return 0;
        }
        // Copied because pop_front destroys the queue's own entry. A report longer than the buffer
        // is cut, and its rest is lost.
        const std::vector<uint8_t> report = state_->inputReports.front();
        state_->inputReports.pop_front();
        const size_t copied = std::min(length, report.size());
        std::copy_n(report.begin(), copied, data);
        return static_cast<int>(copied);
    }

    // There is nothing to switch: readInputReport returns 0 at once when no report is queued.
    bool setNonBlocking(bool) override { return true; }
    std::wstring productString() override { return state_->info.productString; }
    bool attributes(platform::HidAttributes &attributes) override {
        attributes = {state_->info.vendorId, state_->info.productId, state_->info.versionNumber};
        return true;
    }
    std::string lastError() const override { return std::string(); }

private:
    std::shared_ptr<FakeHidDeviceState> state_;
};

}  // namespace

std::shared_ptr<FakeHidDeviceState> FakeHid::addDevice(const std::string &path, uint16_t productId,
                                                       const std::wstring &productString,
                                                       uint16_t versionNumber) {
    auto state = std::make_shared<FakeHidDeviceState>();
    state->info = {path, 0x2B6F, productId, versionNumber, productString, {}};
    devices.push_back(state);
    return state;
}

std::vector<platform::HidDeviceInfo> FakeHid::enumerate(uint16_t vendorId, uint16_t productId) {
    std::vector<platform::HidDeviceInfo> found;
    for (const auto &device : devices) {
        if (device->info.vendorId == vendorId && device->info.productId == productId) {
            found.push_back(device->info);
        }
    }
    return found;
}

std::unique_ptr<platform::HidDevice> FakeHid::openPath(const std::string &path,
                                                       platform::HidOpenMode) {
    // The first device with the path wins, so devices need different paths to be reached
    // separately. The open mode has no effect.
    for (const auto &device : devices) {
        if (device->info.path == path) {
            return std::make_unique<FakeHidHandle>(device);
        }
    }
    return nullptr;
}

std::unique_ptr<platform::HidDevice> FakeHid::openFirst(uint16_t vendorId, uint16_t productId,
                                                        platform::HidOpenMode mode) {
    // Matches come in the order they were added, so the device added first is the one opened.
    const std::vector<platform::HidDeviceInfo> found = enumerate(vendorId, productId);
    return found.empty() ? nullptr : openPath(found.front().path, mode);
}

}  // namespace korvex::test
