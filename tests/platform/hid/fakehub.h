#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "testsocketserver.h"

namespace korvex::test {

struct FakeHubDevice {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
    std::string productUtf8;
};

// A HID hub speaking the hub protocol from its own side, with knobs for the
// faults a client must survive. A feature report read answers the byte last sent
// in a feature report plus one, the way a controller echoes a command.
class FakeHub {
public:
    FakeHub(const std::string &socketPath, std::vector<FakeHubDevice> devices);
    ~FakeHub();

    void queueInputReport(std::vector<uint8_t> report);
    // The next device call is refused with this text.
    void failNextCall(std::string errorText);
    // The next device call gets a status that disagrees with its results.
    void garbleNextReply();
    // Feature report reads answer only after this many milliseconds.
    void delayFeatureReads(int milliseconds);

    std::vector<uint8_t> openModes();  // one entry per kOpen received
    int connectionsFinished() const { return server_.connectionsFinished(); }

private:
    void serve(int connectionFd);
    std::vector<uint8_t> answer(const std::vector<uint8_t> &request, int &boundDevice);
    std::vector<uint8_t> answerDeviceCall(uint8_t opcode, const std::vector<uint8_t> &arguments);

    std::vector<FakeHubDevice> devices_;
    std::mutex mutex_;
    std::condition_variable inputArrived_;
    std::deque<std::vector<uint8_t>> inputReports_;
    std::string failText_;
    bool garble_ = false;
    int featureDelayMs_ = 0;
    uint8_t lastFeatureByte_ = 0;
    std::vector<uint8_t> openModes_;
    bool stopping_ = false;
    TestSocketServer server_;  // last: its threads use everything above
};

}  // namespace korvex::test
