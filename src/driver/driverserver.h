#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "driver/requestbuffer.h"
#include "driver/unixserver.h"

namespace korvex::driver {

// Answers one request that arrived on the driver's device.
using RequestHandler = std::function<DriverAnswer(uint32_t code, std::vector<uint8_t> buffer)>;

// How the device treats its clients' connections.
struct ConnectionPolicy {
    // A connection that sends no request for this long is closed; -1 waits for ever.
    int idleTimeoutMs = -1;
    // Hears why a connection was closed on the client's account; may be empty.
    std::function<void(const std::string &reason)> complain;
};

// The USB driver's device: u32 code, u32 n, n bytes in; u32 status, u32 m, m bytes out.
UnixServer::Handler driverDeviceHandler(RequestHandler handle, ConnectionPolicy policy = {});

}  // namespace korvex::driver
