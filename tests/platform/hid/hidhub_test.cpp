#include "platform/hid/hidhub.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "fakehub.h"
#include "platform/hid/hubprotocol.h"

namespace korvex::platform {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kControllerPath =
    "\\\\?\\hid#vid_2b6f&pid_0001#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
const std::string kBootLoaderPath =
    "\\\\?\\hid#vid_2b6f&pid_b007#7&2b3c4d5e&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";

std::vector<test::FakeHubDevice> twoDevices() {
    return {{kControllerPath, 0x2B6F, 0x0001, 0x8123, "Touch Contr\xC3\xB6ller"},
            {kBootLoaderPath, 0x2B6F, 0xB007, 0x0100, "Boot"}};
}

// Waits generously for something another thread does; never a timing assertion.
template <typename Condition>
bool eventually(Condition condition) {
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (Clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class HubHidTest : public testing::Test {
protected:
    std::string socketPath() const { return folder_.filePath("hid").toStdString(); }

    QTemporaryDir folder_;
    test::FakeHub hub_{socketPath(), twoDevices()};
    // A call limit well above what a loaded machine needs for an answer.
    HubHid hid_{socketPath(), 1000};
};

TEST_F(HubHidTest, EnumerateListsMatchingDevicesAndClosesItsConnection) {
    const std::vector<HidDeviceInfo> devices = hid_.enumerate(0x2B6F, 0x0001);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].path, kControllerPath);
    EXPECT_EQ(devices[0].vendorId, 0x2B6F);
    EXPECT_EQ(devices[0].productId, 0x0001);
    EXPECT_EQ(devices[0].versionNumber, 0x8123);
    EXPECT_EQ(devices[0].productString, L"Touch Contr\u00F6ller");
    EXPECT_TRUE(eventually([this] { return hub_.connectionsFinished() == 1; }));

    EXPECT_EQ(hid_.enumerate(0x2B6F, 0).size(), 2u);
    EXPECT_TRUE(hid_.enumerate(0x1234, 0x0001).empty());
}

TEST_F(HubHidTest, OpenUnknownPathGivesNothing) {
    EXPECT_EQ(hid_.openPath("\\\\?\\hid#vid_2b6f&pid_0002#nothing", HidOpenMode::ReadWrite),
              nullptr);
}

TEST_F(HubHidTest, OpenSendsModeAndKeepsOneConnectionPerDevice) {
    auto featureOnly = hid_.openPath(kControllerPath, HidOpenMode::FeatureOnly);
    auto readWrite = hid_.openFirst(0x2B6F, 0xB007, HidOpenMode::ReadWrite);
    ASSERT_NE(featureOnly, nullptr);
    ASSERT_NE(readWrite, nullptr);
    EXPECT_EQ(hub_.openModes(), (std::vector<uint8_t>{hub::kOpenFeatureOnly, hub::kOpenReadWrite}));

    HidAttributes attributes;
    ASSERT_TRUE(readWrite->attributes(attributes));
    EXPECT_EQ(attributes.productId, 0xB007);
    const int finishedBefore = hub_.connectionsFinished();
    featureOnly.reset();
    EXPECT_TRUE(eventually([&] { return hub_.connectionsFinished() == finishedBefore + 1; }));
}

TEST_F(HubHidTest, FeatureReportRoundTrip) {
    auto device = hid_.openPath(kControllerPath, HidOpenMode::FeatureOnly);
    ASSERT_NE(device, nullptr);
    const uint8_t command[2] = {0, 0x55};
    EXPECT_EQ(device->sendFeatureReport(command, sizeof command), 2);
    uint8_t reply[2] = {0, 0};
    EXPECT_EQ(device->getFeatureReport(reply, sizeof reply), 2);
    EXPECT_EQ(reply[0], 0);
    EXPECT_EQ(reply[1], 0x56);

    EXPECT_EQ(device->productString(), L"Touch Contr\u00F6ller");
    HidAttributes attributes;
    ASSERT_TRUE(device->attributes(attributes));
    EXPECT_EQ(attributes.vendorId, 0x2B6F);
    EXPECT_EQ(attributes.versionNumber, 0x8123);
}

TEST_F(HubHidTest, NonBlockingReadReturnsAtOnceOrTakesWaitingReport) {
    auto device = hid_.openPath(kBootLoaderPath, HidOpenMode::ReadWrite);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->setNonBlocking(true));
    uint8_t report[65] = {};
    EXPECT_EQ(device->readInputReport(report, sizeof report), 0);

    hub_.queueInputReport({0x11, 0x22, 0x33});
    EXPECT_EQ(device->readInputReport(report, sizeof report), 3);
    EXPECT_EQ(report[0], 0x11);
    EXPECT_EQ(report[2], 0x33);
}

TEST_F(HubHidTest, BlockingReadWaitsForTheReport) {
    auto device = hid_.openPath(kBootLoaderPath, HidOpenMode::ReadWrite);
    ASSERT_NE(device, nullptr);
    // Arrives after the client's 1000 ms call limit: a blocking read is not cut short.
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1300));
        hub_.queueInputReport({0x42});
    });
    uint8_t report[65] = {};
    EXPECT_EQ(device->readInputReport(report, sizeof report), 1);
    EXPECT_EQ(report[0], 0x42);
    later.join();
}

TEST_F(HubHidTest, RefusedCallReportsTheHubsTextAndLeavesDeviceUsable) {
    auto device = hid_.openPath(kControllerPath, HidOpenMode::FeatureOnly);
    ASSERT_NE(device, nullptr);
    hub_.failNextCall("device unplugged");
    const uint8_t command[2] = {0, 0x10};
    EXPECT_EQ(device->sendFeatureReport(command, sizeof command), -1);
    EXPECT_EQ(device->lastError(), "device unplugged");
    EXPECT_EQ(device->sendFeatureReport(command, sizeof command), 2);
}

TEST_F(HubHidTest, ReportThatDisagreesWithItsCountIsRejected) {
    auto device = hid_.openPath(kControllerPath, HidOpenMode::FeatureOnly);
    ASSERT_NE(device, nullptr);
    hub_.garbleNextReply();
    uint8_t reply[8] = {0, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77};
    EXPECT_EQ(device->getFeatureReport(reply, sizeof reply), -1);
    EXPECT_FALSE(device->lastError().empty());
}

TEST_F(HubHidTest, LateFeatureReplyGivesUpAndIsNeverTakenForALaterCall) {
    auto device = hid_.openPath(kControllerPath, HidOpenMode::FeatureOnly);
    ASSERT_NE(device, nullptr);
    // Far beyond the client's 1000 ms: a -1 here can only be the client giving up.
    hub_.delayFeatureReads(3000);
    uint8_t reply[2] = {0, 0};
    EXPECT_EQ(device->getFeatureReport(reply, sizeof reply), -1);

    // Let the late answer arrive; it must not be handed to the next call.
    hub_.delayFeatureReads(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(device->getFeatureReport(reply, sizeof reply), -1);
    EXPECT_EQ(reply[1], 0);
}

TEST(HubHidAbsent, ListsNothingAndOpensNothing) {
    QTemporaryDir folder;
    HubHid hid(folder.filePath("hid").toStdString());
    EXPECT_TRUE(hid.enumerate(0, 0).empty());
    EXPECT_EQ(hid.openPath(kControllerPath, HidOpenMode::ReadWrite), nullptr);
    EXPECT_EQ(hid.openFirst(0x2B6F, 0x0001, HidOpenMode::ReadWrite), nullptr);
}

}  // namespace
}  // namespace korvex::platform
