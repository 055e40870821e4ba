#include "platform/hid/systemhid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTemporaryDir>

#include "fakehub.h"
#include "platform/hid/hidhub.h"
#include "platform/hive/registryoperation.h"
#include "support/processstate.h"

namespace korvex::platform {
namespace {

using testing::_;
using testing::Return;

class MockHid : public Hid {
public:
    MOCK_METHOD(std::vector<HidDeviceInfo>, enumerate, (uint16_t, uint16_t), (override));
    MOCK_METHOD(std::unique_ptr<HidDevice>, openPath, (const std::string &, HidOpenMode),
                (override));
    MOCK_METHOD(std::unique_ptr<HidDevice>, openFirst, (uint16_t, uint16_t, HidOpenMode),
                (override));
};

const std::string kHubPath = "\\\\?\\hid#vid_2b6f&pid_0001#7&1a2b3c4d&0&0000#{guid}";

TEST(IsHubDevicePath, MatchesTheHubShapeInAnyCase) {
    EXPECT_TRUE(isHubDevicePath(kHubPath));
    EXPECT_TRUE(isHubDevicePath("\\\\?\\HID#VID_2B6F&PID_0001#7&1A2B3C4D&0&0000#{GUID}"));
    EXPECT_FALSE(isHubDevicePath("/dev/hidraw0"));
    EXPECT_FALSE(isHubDevicePath("\\\\?\\hid#vi"));
    EXPECT_FALSE(isHubDevicePath("\\\\?\\usb#vid_2b6f&pid_0001"));
}

class SystemHidTest : public testing::Test {
protected:
    SystemHidTest() {
        auto hardware = std::make_unique<MockHid>();
        hardware_ = hardware.get();
        hid_ =
            std::make_unique<SystemHid>(std::move(hardware), std::make_unique<HubHid>(hubSocket()));
    }
    std::string hubSocket() const { return folder_.filePath("hid").toStdString(); }

    QTemporaryDir folder_;
    test::FakeHub hub_{hubSocket(), {{kHubPath, 0x2B6F, 0x0001, 0x0100, "Hub device"}}};
    MockHid *hardware_ = nullptr;
    std::unique_ptr<SystemHid> hid_;
};

TEST_F(SystemHidTest, EnumerateListsHardwareFirstThenHub) {
    HidDeviceInfo real;
    real.path = "/dev/hidraw7";
    real.vendorId = 0x2B6F;
    real.productId = 0x0001;
    EXPECT_CALL(*hardware_, enumerate(0x2B6F, 0x0001))
        .WillRepeatedly(Return(std::vector<HidDeviceInfo>{real}));

    const std::vector<HidDeviceInfo> devices = hid_->enumerate(0x2B6F, 0x0001);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].path, "/dev/hidraw7");
    EXPECT_EQ(devices[1].path, kHubPath);

    // The first listed device is the hardware's, so openFirst asks the hardware.
    EXPECT_CALL(*hardware_, openPath("/dev/hidraw7", HidOpenMode::ReadWrite));
    EXPECT_EQ(hid_->openFirst(0x2B6F, 0x0001, HidOpenMode::ReadWrite), nullptr);
}

TEST_F(SystemHidTest, DevicesAreListedOncePerRegistryOperation) {
    EXPECT_CALL(*hardware_, enumerate(0x2B6F, 0x0001))
        .Times(3)
        .WillRepeatedly(Return(std::vector<HidDeviceInfo>{}));
    EXPECT_CALL(*hardware_, enumerate(0x2B6F, 0x8100))
        .Times(1)
        .WillRepeatedly(Return(std::vector<HidDeviceInfo>{}));
    {
        const RegistryOperation operation;
        for (int lookup = 0; lookup < 5; ++lookup) {
            EXPECT_EQ(hid_->enumerate(0x2B6F, 0x0001).size(), 1u);
        }
        hid_->enumerate(0x2B6F, 0x8100);
    }
    {
        const RegistryOperation next;
        EXPECT_EQ(hid_->enumerate(0x2B6F, 0x0001).size(), 1u);
    }
    hid_->enumerate(0x2B6F, 0x0001);
}

TEST_F(SystemHidTest, HubShapedPathsOpenOnTheHubWhateverTheirCase) {
    EXPECT_CALL(*hardware_, openPath(_, _)).Times(0);
    EXPECT_NE(hid_->openPath(kHubPath, HidOpenMode::FeatureOnly), nullptr);
    EXPECT_NE(hid_->openPath("\\\\?\\HID#VID_2B6F&PID_0001#7&1A2B3C4D&0&0000#{GUID}",
                             HidOpenMode::ReadWrite),
              nullptr);
    EXPECT_EQ(hub_.openModes().size(), 2u);
}

TEST_F(SystemHidTest, OtherPathsOpenOnTheHardware) {
    EXPECT_CALL(*hardware_, openPath("/dev/hidraw3", HidOpenMode::FeatureOnly));
    EXPECT_EQ(hid_->openPath("/dev/hidraw3", HidOpenMode::FeatureOnly), nullptr);
    EXPECT_TRUE(hub_.openModes().empty());
}

TEST_F(SystemHidTest, OpenFirstFallsToTheHubWhenHardwareHasNone) {
    EXPECT_CALL(*hardware_, enumerate(_, _)).WillRepeatedly(Return(std::vector<HidDeviceInfo>{}));
    EXPECT_NE(hid_->openFirst(0x2B6F, 0x0001, HidOpenMode::ReadWrite), nullptr);
}

TEST(CreateSystemHid, FindsTheHubOfTheRuntimeFolder) {
    QTemporaryDir folder;
    test::FakeHub hub(folder.filePath("hid").toStdString(),
                      {{kHubPath, 0x2B6F, 0x0001, 0x0100, "Hub device"}});
    std::vector<HidDeviceInfo> devices;
    {
        const test::EnvironmentOverride runtime("KORVEX_RUNTIME_DIR",
                                                folder.path().toLocal8Bit().constData());
        devices = createSystemHid()->enumerate(0x2B6F, 0x0001);
    }
    ASSERT_FALSE(devices.empty());
    EXPECT_EQ(devices.back().path, kHubPath);
}

}  // namespace
}  // namespace korvex::platform
