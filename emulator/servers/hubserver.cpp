#include <chrono>
#include <optional>

#include "platform/hid/hubprotocol.h"
#include "platform/system/wire.h"
#include "servers/servers.h"
#include "world/world.h"

namespace korvex::emu {

namespace {

namespace hub = platform::hub;
using platform::WireReader;
using platform::WireWriter;

constexpr int kSendTimeoutMs = 3000;
// A client sends its next request within a pause of the last reply, and a command
// byte takes three requests: the connection watches for the next one before it
// sleeps. Long enough to span the 1 ms pause between the transfers of a command
// byte, with room for the pause running over.
constexpr std::chrono::microseconds kWatchForNextRequest{2000};

// One connection: unbound until kOpen, then a handle on one device.
class HubSession {
public:
    explicit HubSession(World &world) : world_(world) {}

    std::vector<uint8_t> handle(const std::vector<uint8_t> &message) {
        WireReader reader(message);
        const uint8_t opcode = reader.u8();
        if (reader.failed()) {
            return failure("empty request");
        }
        if (opcode == hub::kEnumerate) {
            return enumerate(reader);
        }
        if (opcode == hub::kOpen) {
            return open(reader);
        }
        if (!device_) {
            return failure("no device is open on this connection");
        }
        return deviceCall(opcode, reader);
    }

private:
    static std::vector<uint8_t> failure(const std::string &text) {
        WireWriter writer;
        writer.i32(-1);
        writer.text(text);
        return writer.take();
    }

    std::vector<uint8_t> enumerate(WireReader &reader) {
        const uint16_t vendorId = reader.u16();
        const uint16_t productId = reader.u16();
        if (reader.failed()) {
            return failure("short enumerate request");
        }
        std::vector<HubDevice> matching;
        constexpr uint16_t kVendorId = 0x2B6F;
        for (const HubDevice &device : world_.hubDevices()) {
            if ((vendorId == 0 || vendorId == kVendorId) &&
                (productId == 0 || productId == device.productId)) {
                matching.push_back(device);
            }
        }
        WireWriter writer;
        writer.i32(0);
        writer.u32(static_cast<uint32_t>(matching.size()));
        for (const HubDevice &device : matching) {
            writer.text(device.path);
            writer.u16(kVendorId);
            writer.u16(device.productId);
            writer.u16(device.versionNumber);
            writer.text(device.productString);
        }
        return writer.take();
    }

    std::vector<uint8_t> open(WireReader &reader) {
        const uint8_t mode = reader.u8();
        const std::string path = reader.text();
        if (reader.failed() || (mode != hub::kOpenFeatureOnly && mode != hub::kOpenReadWrite)) {
            return failure("malformed open request");
        }
        if (device_) {
            return failure("this connection has a device open already");
        }
        device_ = world_.findHubDevice(path);
        if (!device_) {
            return failure("no such device: " + path);
        }
        readWrite_ = mode == hub::kOpenReadWrite;
        WireWriter writer;
        writer.i32(0);
        return writer.take();
    }

    std::vector<uint8_t> deviceCall(uint8_t opcode, WireReader &reader) {
        std::string error;
        WireWriter writer;
        switch (opcode) {
            case hub::kSendFeatureReport: {
                const int sent = world_.hubSendFeature(*device_, reader.rest(), error);
                if (sent < 0) {
                    return failure(error);
                }
                writer.i32(sent);
                return writer.take();
            }
            case hub::kGetFeatureReport: {
                const uint32_t length = reader.u32();
                std::vector<uint8_t> report = reader.rest();
                if (reader.failed() || report.size() != length || length == 0) {
                    return failure("malformed get-feature request");
                }
                const int read = world_.hubGetFeature(*device_, report, error);
                if (read < 0) {
                    return failure(error);
                }
                writer.i32(read);
                writer.raw(report.data(), static_cast<size_t>(read));
                return writer.take();
            }
            case hub::kWriteOutputReport: {
                // Without read/write access only feature reports pass.
                if (!readWrite_) {
                    return failure("device is open for feature reports only");
                }
                const int written = world_.hubWriteOutput(*device_, reader.rest(), error);
                if (written < 0) {
                    return failure(error);
                }
                writer.i32(written);
                return writer.take();
            }
            case hub::kReadInputReport: {
                const uint32_t maximum = reader.u32();
                const int32_t waitMs = reader.i32();
                if (reader.failed()) {
                    return failure("malformed read request");
                }
                if (!readWrite_) {
                    return failure("device is open for feature reports only");
                }
                std::vector<uint8_t> report;
                const int read = world_.hubReadInput(*device_, maximum, waitMs, report, error);
                if (read < 0) {
                    return failure(error);
                }
                writer.i32(read);
                writer.raw(report);
                return writer.take();
            }
            case hub::kGetProductString:
                if (!world_.hubDeviceValid(*device_)) {
                    return failure("device is not connected");
                }
                writer.i32(0);
                writer.text(device_->productString);
                return writer.take();
            case hub::kGetAttributes:
                if (!world_.hubDeviceValid(*device_)) {
                    return failure("device is not connected");
                }
                writer.i32(0);
                writer.u16(0x2B6F);
                writer.u16(device_->productId);
                writer.u16(device_->versionNumber);
                return writer.take();
            default:
                return failure("unknown request " + std::to_string(opcode));
        }
    }

    World &world_;
    std::optional<HubDevice> device_;
    bool readWrite_ = false;
};

}  // namespace

driver::UnixServer::Handler hidHubHandler(World &world) {
    return [&world](int connectionFd) {
        HubSession session(world);
        std::vector<uint8_t> message;
        while (platform::receiveMessage(connectionFd, message, -1)) {
            if (!platform::sendMessage(connectionFd, session.handle(message), kSendTimeoutMs)) {
                return;
            }
            platform::watchForReadable(connectionFd, kWatchForNextRequest);
        }
    };
}

}  // namespace korvex::emu
