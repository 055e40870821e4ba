#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hid/hid.h"
#include "platform/hid/hidhubreply.h"
#include "platform/system/uniquefd.h"

namespace korvex::platform {

// A device opened on the hub: the connection is bound to it, and closing the
// connection closes the device.
class HubHidDevice : public HidDevice {
public:
    HubHidDevice(UniqueFd connection, int timeoutMs);

    int sendFeatureReport(const uint8_t *data, size_t length) override;
    int getFeatureReport(uint8_t *data, size_t length) override;
    int writeOutputReport(const uint8_t *data, size_t length) override;
    int readInputReport(uint8_t *data, size_t length) override;
    bool setNonBlocking(bool nonBlocking) override;
    std::wstring productString() override;
    bool attributes(HidAttributes &attributes) override;
    std::string lastError() const override;

private:
    // One round trip; false (with the reason kept for lastError) unless the hub
    // answered with success.
    bool call(const std::vector<uint8_t> &request, int timeoutMs, hub::Reply &reply);
    int sendReport(uint8_t opcode, const uint8_t *data, size_t length);
    // A call that returns a report: its bytes go into data. -1 when the hub sent
    // more than fits or a count that disagrees with its bytes.
    int receiveReport(const std::vector<uint8_t> &request, int timeoutMs, uint8_t *data,
                      size_t length);

    UniqueFd connection_;
    int timeoutMs_;
    bool nonBlocking_ = false;
    std::string lastError_;
};

}  // namespace korvex::platform
