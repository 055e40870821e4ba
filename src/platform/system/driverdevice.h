#pragma once

#include <cstdint>
#include <string>

namespace korvex::platform {

// The USB touch driver's device "\\.\USBQmr": a Unix stream socket named USBQmr in
// KORVEX_RUNTIME_DIR. One connection per request, as the device is opened and
// closed per request.
class DriverDevice {
public:
    enum class Result {
        Done,
        CannotOpen,  // no socket, or the connection was refused
        Failed,      // failed status, short or malformed answer, or no answer in time
    };

    virtual ~DriverDevice() = default;
    // Sends code and the whole buffer (size bytes, input and output). On Done the
    // answer's bytes replace the start of the buffer and size holds their count.
    virtual Result request(uint32_t code, uint8_t *buffer, uint32_t &size) = 0;
};

class SocketDriverDevice : public DriverDevice {
public:
    // The socket of KORVEX_RUNTIME_DIR, or an explicit path.
    SocketDriverDevice();
    explicit SocketDriverDevice(std::string socketPath, int timeoutMs = 3000);
    Result request(uint32_t code, uint8_t *buffer, uint32_t &size) override;

private:
    std::string socketPath_;
    int timeoutMs_;
};

}  // namespace korvex::platform
