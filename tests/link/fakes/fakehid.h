#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/hid/hid.h"

namespace korvex::test {

// What one fake HID device is and what arrived at it. A device answers each
// command byte from its script of replies (-1 for a failed read) and, when the
// script is empty, from replyFor; the tunnel device answers through onGetFeature.
struct FakeHidDeviceState {
    platform::HidDeviceInfo info;
    std::deque<int> scriptedReplies;
    std::function<int(uint8_t command)> replyFor = [](uint8_t) { return 0xFF; };
    // When set, get-feature-report calls go here instead (report ID first).
    std::function<int(uint8_t *data, size_t length)> onGetFeature;
    bool failSend = false;

    std::vector<uint8_t> commandsSent;
    std::vector<size_t> getFeatureLengths;
    std::vector<std::vector<uint8_t>> outputReports;
    std::deque<std::vector<uint8_t>> inputReports;
    int opens = 0;
    uint8_t lastCommand = 0;
};

class FakeHid : public platform::Hid {
public:
    std::shared_ptr<FakeHidDeviceState> addDevice(const std::string &path, uint16_t productId,
                                                  const std::wstring &productString = L"KORVEX",
                                                  uint16_t versionNumber = 0x8100);

    std::vector<platform::HidDeviceInfo> enumerate(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<platform::HidDevice> openPath(const std::string &path,
                                                  platform::HidOpenMode mode) override;
    std::unique_ptr<platform::HidDevice> openFirst(uint16_t vendorId, uint16_t productId,
                                                   platform::HidOpenMode mode) override;

    std::vector<std::shared_ptr<FakeHidDeviceState>> devices;
};

}  // namespace korvex::test
