// Feeds arbitrary bytes to the emulator's socket handlers, as a client would send them over
// one connection: the first byte picks the USB driver's device or the HID hub, the rest is
// the stream. The world is the demo scenario's, in a private hive, for the whole run.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "link/littleendian.h"
#include "platform/hid/hubprotocol.h"
#include "platform/hive/registry.h"
#include "servers/servers.h"
#include "setup/scenario.h"
#include "world/world.h"

namespace {

using namespace korvex;

constexpr const char *kScenario = R"({"controllers": [
  {"kind": "serial", "id": 1}, {"kind": "usb", "id": 1, "unit": 0},
  {"kind": "usb", "id": 2, "unit": 1, "bootloader": true}]})";

emu::World &world() {
    static const std::string hivePath = [] {
        const char *folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                              "/korvex-fuzz-emu.XXXXXX";
        return std::string(::mkdtemp(pattern.data())) + "/registry.reg";
    }();
    static const platform::RegistryHive hive(hivePath);
    static const std::unique_ptr<emu::World> instance = [] {
        std::string error;
        auto scenario = emu::parseScenarioText(kScenario, error);
        if (!scenario) {
            __builtin_trap();
        }
        auto made = std::make_unique<emu::World>(std::move(*scenario), hive);
        made->writeHiveEntries();
        return made;
    }();
    return *instance;
}

// Waits the hub protocol lets a client ask for without end are cut to none: a fuzzed
// stream never sends the touch that would end them.
void boundInputWaits(std::vector<uint8_t> &stream) {
    size_t position = 0;
    while (position + 4 <= stream.size()) {
        const uint32_t length = link::loadU32(stream.data() + position);
        const size_t body = position + 4;
        if (length >= 9 && body + 9 <= stream.size() &&
            stream[body] == platform::hub::kReadInputReport) {
            for (size_t wait = body + 5; wait < body + 9; ++wait) {
                stream[wait] = 0;
            }
        }
        if (length > stream.size() - body) {
            return;
        }
        position = body + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::vector<uint8_t> stream(data + 1, data + size);
    const bool hub = (data[0] & 1) != 0;
    if (hub) {
        boundInputWaits(stream);
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return 0;
    }
    // The whole stream and every answer fit the sockets' buffers, so nothing waits.
    const int room = 4 << 20;
    for (const int end : ends) {
        ::setsockopt(end, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
        ::setsockopt(end, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    }
    if (!stream.empty() && ::send(ends[0], stream.data(), stream.size(), MSG_NOSIGNAL) < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return 0;
    }
    ::shutdown(ends[0], SHUT_WR);
    const driver::UnixServer::Handler handler =
        hub ? emu::hidHubHandler(world()) : emu::driverDeviceHandler(world());
    handler(ends[1]);
    ::close(ends[1]);
    ::close(ends[0]);
    return 0;
}
