// The emulator's side of the driver socket's framing and the hub protocol, held
// against frames written out by hand (the system's side: tests/platform).
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "platform/system/paths.h"
#include "platform/system/uniquefd.h"
#include "platform/system/wire.h"
#include "support/emulatorprocess.h"

namespace korvex::emu {
namespace {

using Bytes = std::vector<uint8_t>;

// Sends the request bytes as they are and reads what comes back until the peer has
// sent expectedLength bytes or stops.
Bytes roundTrip(const std::string &socketPath, const Bytes &request, size_t expectedLength) {
    const platform::UniqueFd connection(platform::connectUnixSocket(socketPath));
    if (!connection.valid() || ::send(connection.get(), request.data(), request.size(),
                                      MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
        return {};
    }
    Bytes reply(expectedLength + 16);
    size_t got = 0;
    while (got < expectedLength) {
        const ssize_t n = ::recv(connection.get(), reply.data() + got, reply.size() - got, 0);
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    reply.resize(got);
    return reply;
}

constexpr const char *kTwoUsbControllers =
    R"({"controllers": [{"kind": "usb", "id": 1, "unit": 0}, {"kind": "usb", "id": 2, "unit": 1}]})";

TEST(SharedFormats, DriverAnswersAHandWrittenFrame) {
    test::EmulatorProcess emulator(kTwoUsbControllers);
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    // IOCTL_GET_CONTROLLER_COUNT (0x002220C8) with a buffer of four bytes.
    const Bytes request = {0xC8, 0x20, 0x22, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Status 0, four bytes of answer: the count, 2.
    const Bytes answer = {0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
    EXPECT_EQ(roundTrip(platform::driverSocketPath(), request, answer.size()), answer);
}

TEST(SharedFormats, HubAnswersAHandWrittenEnumeration) {
    test::EmulatorProcess emulator(kTwoUsbControllers);
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    // Message length 5; kEnumerate, vendor 0x2B6F, product 0x7777 (no such device).
    const Bytes request = {0x05, 0x00, 0x00, 0x00, 0x01, 0x6F, 0x2B, 0x77, 0x77};
    // Message length 8; status 0, count 0.
    const Bytes reply = {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(roundTrip(platform::hidHubSocketPath(), request, reply.size()), reply);
}

}  // namespace
}  // namespace korvex::emu
