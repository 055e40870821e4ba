#include "driver/driverserver.h"

#include <poll.h>
#include <sys/socket.h>

#include "platform/system/wire.h"

namespace korvex::driver {

namespace {

// Larger than any request buffer the drivers know; longer requests are malformed.
constexpr uint32_t kMaximumRequest = 64 * 1024;
constexpr int kSendTimeoutMs = 3000;

enum class Arrival { Request, Closed, Silent };

// Whether the next request begins within the time-out, or the client closed the
// connection (its usual way of ending one request).
Arrival awaitRequest(int connectionFd, int timeoutMs) {
    if (timeoutMs < 0) {
        return Arrival::Request;
    }
    pollfd entry{connectionFd, POLLIN, 0};
    if (::poll(&entry, 1, timeoutMs) <= 0) {
        return Arrival::Silent;
    }
    uint8_t first = 0;
    return ::recv(connectionFd, &first, 1, MSG_PEEK | MSG_DONTWAIT) > 0 ? Arrival::Request
                                                                        : Arrival::Closed;
}

}  // namespace

UnixServer::Handler driverDeviceHandler(RequestHandler handle, ConnectionPolicy policy) {
    return [handle = std::move(handle), policy = std::move(policy)](int connectionFd) {
        auto complain = [&policy](const std::string &reason) {
            if (policy.complain) {
                policy.complain(reason);
            }
        };
        // Clients open the device per request, but nothing stops one from sending
        // several requests over one connection.
        for (bool first = true;; first = false) {
            const Arrival arrival = awaitRequest(connectionFd, policy.idleTimeoutMs);
            if (arrival == Arrival::Closed) {
                return;
            }
            if (arrival == Arrival::Silent) {
                if (first) {
                    complain("a client connected and sent no request within " +
                             std::to_string(policy.idleTimeoutMs) + " ms");
                }
                return;
            }
            uint8_t header[8];
            if (!platform::receiveAll(connectionFd, header, sizeof header,
                                      policy.idleTimeoutMs < 0 ? -1 : kSendTimeoutMs)) {
                if (policy.idleTimeoutMs >= 0) {
                    complain("a client sent an incomplete request header");
                }
                return;
            }
            platform::WireReader reader(header, sizeof header);
            const uint32_t code = reader.u32();
            const uint32_t length = reader.u32();
            if (length > kMaximumRequest) {
                complain("a client sent a request of " + std::to_string(length) +
                         " bytes, more than any request has");
                return;
            }
            std::vector<uint8_t> buffer(length);
            if (length > 0 &&
                !platform::receiveAll(connectionFd, buffer.data(), length, kSendTimeoutMs)) {
                complain("a client sent fewer request bytes than it announced");
                return;
            }
            const DriverAnswer answer = handle(code, std::move(buffer));
            platform::WireWriter writer;
            writer.u32(answer.status);
            writer.u32(static_cast<uint32_t>(answer.data.size()));
            writer.raw(answer.data);
            if (!platform::sendAll(connectionFd, writer.bytes().data(), writer.bytes().size(),
                                   kSendTimeoutMs)) {
                complain("a client did not take its answer");
                return;
            }
        }
    };
}

}  // namespace korvex::driver
