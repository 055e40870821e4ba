#include "platform/wire.h"
#include "servers.h"
#include "world.h"

namespace korvex::emu {

namespace {

// Larger than any request buffer the drivers know; longer requests are malformed.
constexpr uint32_t kMaximumRequest = 64 * 1024;
constexpr int kSendTimeoutMs = 3000;

}  // namespace

UnixServer::Handler driverDeviceHandler(World &world) {
    return [&world](int connectionFd) {
        // Clients open the device per request, but nothing stops one from sending
        // several requests over one connection.
        for (;;) {
            uint8_t header[8];
            if (!platform::receiveAll(connectionFd, header, sizeof header, -1)) {
                return;
            }
            platform::WireReader reader(header, sizeof header);
            const uint32_t code = reader.u32();
            const uint32_t length = reader.u32();
            if (length > kMaximumRequest) {
                return;
            }
            std::vector<uint8_t> buffer(length);
            if (length > 0 &&
                !platform::receiveAll(connectionFd, buffer.data(), length, kSendTimeoutMs)) {
                return;
            }
            const driver::DriverAnswer answer =
                world.driverRequest(ControllerKind::Usb, code, buffer);
            platform::WireWriter writer;
            writer.u32(answer.status);
            writer.u32(static_cast<uint32_t>(answer.data.size()));
            writer.raw(answer.data);
            if (!platform::sendAll(connectionFd, writer.bytes().data(), writer.bytes().size(),
                                   kSendTimeoutMs)) {
                return;
            }
        }
    };
}

}  // namespace korvex::emu
