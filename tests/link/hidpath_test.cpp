#include <gtest/gtest.h>

#include "fakes/faketouchdriver.h"
#include "link/controllerlink.h"
#include "link/hidpathtext.h"
#include "link/usbids.h"
#include "platform/hive/registry.h"
#include "support/temporaryfolder.h"

namespace korvex::test {
namespace {

struct PrefixCase {
    const char *path;
    std::optional<std::string> prefix;
};

class ParentPrefixTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(ParentPrefixTest, CutsTheParentInstancePrefix) {
    EXPECT_EQ(GetParam().prefix, link::parentInstancePrefix(GetParam().path));
}

// The prefix starts behind the product tag and its '#', and stops before the first "&00". In the
// first path "&0&" does not end it but "&0000" does, which leaves "7&1a2b3c4d&0". The last path
// has the tag without a '#', so it gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, ParentPrefixTest,
    ::testing::Values(PrefixCase{"\\\\?\\hid#vid_2b6f&pid_0001#7&1a2b3c4d&0&0000#{4d1e55b2}",
                                 "7&1a2b3c4d&0"},
                      PrefixCase{"\\\\?\\hid#vid_2b6f&pid_0001#8&22aa&1&0000", "8&22aa&1"},
                      // Without "&00" the prefix runs to the end of the path.
                      PrefixCase{"\\\\?\\hid#vid_2b6f&pid_0001#6&abc", "6&abc"},
                      // No product tag: the device cannot be tied to a parent.
                      PrefixCase{"/dev/hidraw3", std::nullopt},
                      // "&00" before the product tag would give a cut that ends before it starts.
                      PrefixCase{"x&00&pid_0001#7&1a", std::nullopt},
                      PrefixCase{"\\\\?\\hid#vid_2b6f&pid_0001", std::nullopt}));

struct DriverCase {
    const char *driver;
    std::optional<uint32_t> number;
};

class DriverNumberTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(DriverNumberTest, TakesTheNumberBehindTheFirstBackslashBeforeAZero) {
    EXPECT_EQ(GetParam().number, link::driverInstanceNumber(GetParam().driver));
}

// The digits are read as decimal despite their leading zeros: "\0012" is 12, not octal 10. In
// "class\1\0007" the first backslash is passed over because a 1 follows it, and "\1234" gives no
// number for the same reason.
INSTANTIATE_TEST_SUITE_P(
    Values, DriverNumberTest,
    ::testing::Values(DriverCase{"{36fc9e60-c465-11cf-8056-444553540000}\\0003", 3u},
                      DriverCase{"{36fc9e60-c465-11cf-8056-444553540000}\\0012", 12u},
                      DriverCase{"class\\1\\0007", 7u}, DriverCase{"class\\0", 0u},
                      DriverCase{"class\\1234", std::nullopt},
                      DriverCase{"no backslash", std::nullopt}));

// A hive as the USB driver and Plug and Play would leave it for two controllers
// whose USB devices carry the driver instance numbers 3 and 5.
const char *const kHive = R"(Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\korvexu\Enum]
"0"="USB\\VID_2B6F&PID_0001\\A1"
"1"="USB\\VID_2B6F&PID_0001\\B2"

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Enum\USB\VID_2B6F&PID_0001\A1]
"ParentIdPrefix"="7&AAAA&0"
"Driver"="{36fc9e60-c465-11cf-8056-444553540000}\\0003"

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Enum\USB\VID_2B6F&PID_0001\B2]
"ParentIdPrefix"="7&bbbb&0"
"Driver"="{36fc9e60-c465-11cf-8056-444553540000}\\0005"
)";

const char *const kFirstInterface = "\\\\?\\hid#vid_2b6f&pid_0001#7&aaaa&0&0000#{4d1e55b2}";
const char *const kSecondInterface = "\\\\?\\hid#vid_2b6f&pid_0001#7&bbbb&0&0000#{4d1e55b2}";

class HidPathLookupTest : public ::testing::Test {
protected:
    HidPathLookupTest()
        : hive_(folder_.file("registry.reg")), link_(hive_, driverDevice_, hid_, sleeper_) {
        EXPECT_EQ(0, hive_.importText(kHive));
        // The ids 3 and 5 match the "Driver" numbers in kHive; without that match no parent prefix
        // could be found.
        usbDriver_.controllers = {{3, 0, ""}, {5, 1, ""}};
    }

    TemporaryFolder folder_;
    platform::RegistryHive hive_;
    FakeTouchDriver usbDriver_;
    FakeDriverDevice driverDevice_{usbDriver_};
    FakeHid hid_;
    CountingSleeper sleeper_;
    link::ControllerLink link_;
};

TEST_F(HidPathLookupTest, FindsTheInterfaceWhoseParentTheDriverNames) {
    // The second interface is added first, so a lookup that took devices in enumeration order
    // would fail. The controller number passed to selectUsbController counts from 1.
    hid_.addDevice(kSecondInterface, link::kControllerProductId);
    hid_.addDevice(kFirstInterface, link::kControllerProductId);
    ASSERT_EQ(0, link_.selectUsbController(1, true));
    EXPECT_EQ(kFirstInterface, link_.controllerHidPath());  // prefix compared without case
    ASSERT_EQ(0, link_.selectUsbController(2, true));
    EXPECT_EQ(kSecondInterface, link_.controllerHidPath());
}

// hidraw paths name no parent: the device's unique ID carries the instance prefix, and
// a unique ID never overrides a path that names its parent.
TEST_F(HidPathLookupTest, TiesHidrawDevicesByTheirUniqueId) {
    hid_.addDevice("/dev/hidraw0", link::kControllerProductId)->info.uniqueId = "7&BBBB&0";
    hid_.addDevice("/dev/hidraw1", link::kControllerProductId)->info.uniqueId = "7&aaaa&0";
    hid_.addDevice("/dev/hidraw2", link::kControllerProductId);
    ASSERT_EQ(0, link_.selectUsbController(1, true));
    EXPECT_EQ("/dev/hidraw1", link_.controllerHidPath());
    ASSERT_EQ(0, link_.selectUsbController(2, true));
    EXPECT_EQ("/dev/hidraw0", link_.controllerHidPath());

    hid_.devices.clear();
    hid_.addDevice("\\\\?\\hid#vid_2b6f&pid_0001#9&cccc&0&0000", link::kControllerProductId)
        ->info.uniqueId = "7&aaaa&0";
    ASSERT_EQ(0, link_.selectUsbController(1, true));
    EXPECT_EQ("/dev/hidraw0", link_.controllerHidPath());
}

TEST_F(HidPathLookupTest, NoMatchingInterfaceKeepsThePath) {
    hid_.addDevice("\\\\?\\hid#vid_2b6f&pid_0001#9&cccc&0&0000", link::kControllerProductId);
    link_.setControllerHidPath("earlier");
    // Selection still succeeds when no interface matches; the path set earlier is kept and not
    // cleared.
    ASSERT_EQ(0, link_.selectUsbController(1, true));
    EXPECT_EQ("earlier", link_.controllerHidPath());
}

TEST_F(HidPathLookupTest, WithoutFindingThePathStaysUntouched) {
    hid_.addDevice(kFirstInterface, link::kControllerProductId);
    // A matching interface exists here, so the empty path shows that false switches the lookup
    // off.
    ASSERT_EQ(0, link_.selectUsbController(1, false));
    EXPECT_EQ("", link_.controllerHidPath());
}

}  // namespace
}  // namespace korvex::test
