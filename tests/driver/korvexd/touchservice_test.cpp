// korvexd's service over controllers as the watcher reports them (without touch
// screens): their places in the driver's list, the IDs they keep per port, and the hive
// entries written and read on their arrival.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/korvexd/touchservice.h"
#include "driver/requestcodes.h"
#include "platform/hive/registry.h"
#include "support/temporaryfolder.h"

namespace korvex::driver {
namespace {

using platform::input::ControllerDevice;
using platform::input::ControllerWatcher;

ControllerWatcher::Change change(ControllerWatcher::ChangeKind kind, const std::string &name,
                                 const std::string &port) {
    ControllerDevice device;
    device.syspath = "/sys/devices/test/" + name;
    device.port = port;
    device.vendorId = 0x2B6F;
    device.productId = 0x0001;
    return {kind, device};
}

std::vector<uint8_t> listOf(TouchService &service) {
    const DriverAnswer answer =
        service.request(ioctl::kGetControllerList, std::vector<uint8_t>(255, 0xEE));
    EXPECT_EQ(answer.status, 0u);
    return std::vector<uint8_t>(answer.data.begin(), answer.data.begin() + 1 + answer.data[0]);
}

TEST(TouchService, ControllersTakeTheSmallestFreeIdAndKeepItOnTheirPort) {
    test::TemporaryFolder folder;
    const platform::RegistryHive hive(folder.file("registry.reg"));
    TouchService service(hive, nullptr);
    using Kind = ControllerWatcher::ChangeKind;
    struct Step {
        ControllerWatcher::Change change;
        std::vector<uint8_t> list;  // count, then the IDs in list order
    } steps[] = {
        {change(Kind::Arrived, "a", "1-1"), {1, 1}},
        {change(Kind::Arrived, "b", "1-2"), {2, 1, 2}},
        {change(Kind::Removed, "a", "1-1"), {1, 2}},
        // Another controller on another port takes the free ID...
        {change(Kind::Arrived, "c", "1-3"), {2, 1, 2}},
        {change(Kind::Removed, "c", "1-3"), {1, 2}},
        // ...which the first one gets back on its own port.
        {change(Kind::Arrived, "a2", "1-1"), {2, 1, 2}},
        {change(Kind::Removed, "b", "1-2"), {1, 1}},
        {change(Kind::Arrived, "c2", "1-3"), {2, 1, 2}},
        // A change of a device it does not know yet makes it arrive.
        {change(Kind::Changed, "d", "1-4"), {3, 1, 2, 3}},
        {change(Kind::Removed, "unknown", "9-9"), {3, 1, 2, 3}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.change.device.syspath);
        service.apply(step.change);
        EXPECT_EQ(listOf(service), step.list);
    }
    platform::RegistryKey list;
    ASSERT_EQ(hive.openKey("SYSTEM\\CurrentControlSet\\Services\\korvexu\\Enum",
                           platform::RegistryAccess::Read, list),
              platform::registry_error::kSuccess);
    EXPECT_EQ(list.value("Count")->data, (std::vector<uint8_t>{3, 0, 0, 0}));
}

TEST(TouchService, AnArrivalWritesTheDeviceKeyAndLoadsTheStoredSettings) {
    test::TemporaryFolder folder;
    const platform::RegistryHive hive(folder.file("registry.reg"));
    platform::RegistryKey parameters;
    ASSERT_EQ(hive.createKey("SYSTEM\\CurrentControlSet\\Services\\Korvexu\\Korvexu0\\parameters",
                             parameters),
              platform::registry_error::kSuccess);
    parameters.setValue("TouchSettings", platform::RegistryValue::dword(0x81080803));
    TouchService service(hive, nullptr);
    service.apply(change(ControllerWatcher::ChangeKind::Arrived, "a", "1-1"));

    const DriverAnswer touchSettings =
        service.request(ioctl::kGetTouchSettings, std::vector<uint8_t>(4));
    ASSERT_EQ(touchSettings.status, 0u);
    EXPECT_EQ(readU32(touchSettings.data), 0x81080803u);
    const UsbDeviceEntry entry = UsbDeviceEntry::forId(1);
    platform::RegistryKey device;
    ASSERT_EQ(
        hive.openKey("SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_2B6F&PID_0001\\" + entry.instanceId,
                     platform::RegistryAccess::Read, device),
        platform::registry_error::kSuccess);
    const auto parent = device.value("ParentIdPrefix");
    ASSERT_TRUE(parent);
    EXPECT_EQ(std::string(parent->data.begin(), parent->data.end()).c_str(), entry.parentIdPrefix);
    // Command bytes go over hidraw, not through this driver.
    EXPECT_EQ(service.request(ioctl::kExchangeByte, {0x03, 0xE8, 0x56}).status,
              driver_status::kGeneralFailure);
}

}  // namespace
}  // namespace korvex::driver
