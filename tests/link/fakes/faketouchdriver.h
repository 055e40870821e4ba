#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fakehid.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"

namespace korvex::test {

struct FakeDriverController {
    uint32_t id = 0;
    uint32_t unit = 0;
    std::string displayText;
    std::function<uint8_t(uint8_t command)> replyFor = [](uint8_t command) { return command; };
};

// A touch driver's answers to the requests the link sends, for either driver kind.
class FakeTouchDriver {
public:
    std::vector<FakeDriverController> controllers;
    std::vector<uint32_t> requests;                 // codes in arrival order
    std::vector<std::vector<uint8_t>> requestData;  // each request's buffer as it came
    uint32_t selectedId = 0;

    // Answers one request in place; false when the driver refuses it.
    bool handle(uint32_t code, std::vector<uint8_t> &data);
};

// The USB driver's device over a FakeTouchDriver; absent answers CannotOpen.
class FakeDriverDevice : public platform::DriverDevice {
public:
    explicit FakeDriverDevice(FakeTouchDriver &driver) : driver_(driver) {}
    Result request(uint32_t code, uint8_t *buffer, uint32_t &size) override;
    bool present = true;

private:
    FakeTouchDriver &driver_;
};

// Makes a fake HID device the serial driver's tunnel: every get-feature-report
// carries one request to driver. Records each report's length.
void attachTunnel(FakeHidDeviceState &tunnel, FakeTouchDriver &driver);

class CountingSleeper : public platform::Sleeper {
public:
    void sleepMs(unsigned milliseconds) override { pauses.push_back(milliseconds); }
    unsigned count(unsigned milliseconds) const;
    std::vector<unsigned> pauses;
};

}  // namespace korvex::test
