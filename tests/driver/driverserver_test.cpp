// The driver's device over a real socket: clients that send nothing or garbage are let
// go with a reason, and a well-behaved client is served all the while.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "driver/driverserver.h"
#include "platform/system/driverdevice.h"
#include "platform/system/wire.h"
#include "support/temporaryfolder.h"

namespace korvex::driver {
namespace {

// Whether the server closed the connection, waiting at most a few seconds.
bool closedByServer(int fd) {
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    uint8_t byte = 0;
    return ::recv(fd, &byte, 1, 0) == 0;
}

TEST(DriverDevice, SilentAndMalformedClientsAreLetGoWhileOthersAreServed) {
    test::TemporaryFolder folder;
    const std::string path = folder.file("USBQmr");
    std::mutex mutex;
    std::vector<std::string> complaints;
    ConnectionPolicy policy;
    policy.idleTimeoutMs = 300;
    policy.complain = [&](const std::string &reason) {
        std::lock_guard<std::mutex> lock(mutex);
        complaints.push_back(reason);
    };
    UnixServer server(path, driverDeviceHandler(
                                [](uint32_t code, std::vector<uint8_t>) {
                                    return DriverAnswer{0, {static_cast<uint8_t>(code)}};
                                },
                                policy));
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;

    const int silent = platform::connectUnixSocket(path);
    const int malformed = platform::connectUnixSocket(path);
    ASSERT_GE(silent, 0);
    ASSERT_GE(malformed, 0);
    platform::WireWriter header;
    header.u32(0x2220C8);
    header.u32(0xFFFFFFF0);  // far more than any request buffer
    ASSERT_TRUE(platform::sendAll(malformed, header.bytes().data(), header.bytes().size(), 1000));

    // Served while both others hold their connections.
    platform::SocketDriverDevice device(path);
    uint8_t buffer[4] = {};
    uint32_t size = sizeof buffer;
    ASSERT_EQ(device.request(0x2220C8, buffer, size), platform::DriverDevice::Result::Done);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(buffer[0], 0xC8);

    EXPECT_TRUE(closedByServer(malformed));
    EXPECT_TRUE(closedByServer(silent));
    ::close(silent);
    ::close(malformed);
    server.stop();
    std::lock_guard<std::mutex> lock(mutex);
    std::string all;
    for (const std::string &complaint : complaints) {
        all += complaint + "\n";
    }
    EXPECT_NE(all.find("more than any request has"), std::string::npos) << all;
    EXPECT_NE(all.find("sent no request within 300 ms"), std::string::npos) << all;
    // The well-behaved client, which closed after its answer, is no complaint.
    EXPECT_EQ(complaints.size(), 2u) << all;
}

}  // namespace
}  // namespace korvex::driver
