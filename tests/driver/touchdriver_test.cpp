// The driver over controllers of its host's: what it stores in the hive, what it does
// when the hive cannot be written, and whom it addresses.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "driver/requestcodes.h"
#include "driver/touchdriver.h"
#include "platform/hive/registry.h"
#include "support/temporaryfolder.h"

namespace korvex::driver {
namespace {

// Serves as a controller with no hardware behind it: sends report failure and polls find no reply,
// so the tests reach just the settings side of the driver. Ids count from 1 and units from 0, so
// id 2 is unit 1.
class FakeController : public ServedController {
public:
    // Both settings start equal, so a later difference comes from a request. The virtual call
    // resolves to this class's own version, even inside the constructor.
    explicit FakeController(uint32_t id) : id_(id) { current = stored = powerOnSettings(); }
    uint32_t id() const override { return id_; }
    uint32_t unit() const override { return id_ - 1; }
    std::string instancePath() const override { return "USB\\FAKE\\" + std::to_string(id_); }
    DriverSettings powerOnSettings() const override { return {}; }
    bool sendByte(uint8_t) override { return false; }
    std::optional<uint8_t> pollReply() override { return std::nullopt; }
    uint64_t generation() const override { return 1; }

private:
    uint32_t id_;
};

std::vector<uint8_t> u32(uint32_t value) {
    std::vector<uint8_t> buffer(4);
    writeU32(buffer, 0, value);
    return buffer;
}

// Hive, clock and controllers are declared before the driver, so they exist when it is constructed
// and outlive it. The lambda holds this, so a Driver must stay where it was built.
struct Driver {
    explicit Driver(const std::string &hivePath)
        : hive(hivePath), driver(hive, ControllerKind::Usb, clock, [this] {
              // The list is built afresh on each call, so a controller added or removed later
              // shows at the next one.
              std::vector<ServedController *> served;
              for (auto &controller : controllers) {
                  served.push_back(controller.get());
              }
              return served;
          }) {
        controllers.push_back(std::make_unique<FakeController>(1));
        controllers.push_back(std::make_unique<FakeController>(2));
    }

    DriverAnswer request(uint32_t code, std::vector<uint8_t> buffer) {
        ServedController *addressed = nullptr;
        return driver.request(
            code, buffer, [](int) { return false; }, addressed);
    }

    platform::RegistryHive hive;
    ActivityClock clock;
    std::vector<std::unique_ptr<FakeController>> controllers;
    TouchDriver driver;
};

// The word ending in 3 is saved and the one ending in 4 is just set, so the reload must bring back
// the 3.
TEST(TouchDriver, SavedSettingsComeBackOnReloadAndUnsavedOnesDoNot) {
    test::TemporaryFolder folder;
    Driver host(folder.file("registry.reg"));
    ASSERT_TRUE(host.driver.writeList());
    host.driver.loadStoredSettings(*host.controllers[1]);
    ASSERT_EQ(host.request(ioctl::kSelectController, u32(2)).status, 0u);
    ASSERT_EQ(host.request(ioctl::kSetTouchSettings, u32(0x81080803)).status, 0u);
    ASSERT_EQ(host.request(ioctl::kSaveTouchSettings, {}).status, 0u);
    ASSERT_EQ(host.request(ioctl::kSetTouchSettings, u32(0x81080804)).status, 0u);
    ASSERT_EQ(host.request(ioctl::kReloadSettings, {}).status, 0u);
    const DriverAnswer answer = host.request(ioctl::kGetTouchSettings, u32(0));
    ASSERT_EQ(answer.status, 0u);
    EXPECT_EQ(readU32(answer.data), 0x81080803u);
    // Id 2 is unit 1, hence the 1 after Korvexu.
    EXPECT_EQ(host.driver.parametersKeyOf(*host.controllers[1]),
              "SYSTEM\\CurrentControlSet\\Services\\Korvexu\\Korvexu1\\parameters");
}

TEST(TouchDriver, AHiveThatCannotBeWrittenFailsTheSaveAndKeepsTheSettingInEffect) {
    test::TemporaryFolder folder;
    // A hive below a plain file, as on a broken disk: no lock file, no temp file, no
    // write (root's rights do not help here).
    std::ofstream(folder.file("file")) << "not a folder";
    // The folder part of this path is a plain file, so nothing can be created below it.
    Driver host(folder.file("file/registry.reg"));
    EXPECT_FALSE(host.driver.writeList());
    ASSERT_EQ(host.request(ioctl::kSetTouchSettings, u32(0x81080803)).status, 0u);
    // The save reports the failure, yet the value set before it must still be read back below.
    EXPECT_EQ(host.request(ioctl::kSaveTouchSettings, {}).status, driver_status::kGeneralFailure);
    const DriverAnswer answer = host.request(ioctl::kGetTouchSettings, u32(0));
    ASSERT_EQ(answer.status, 0u);
    EXPECT_EQ(readU32(answer.data), 0x81080803u);
}

// With the selected controller gone, the selection falls back to the first one, id 1, whose unit
// number is 0.
TEST(TouchDriver, AForgottenControllerIsNoLongerSelected) {
    test::TemporaryFolder folder;
    Driver host(folder.file("registry.reg"));
    ASSERT_EQ(host.request(ioctl::kSelectController, u32(2)).status, 0u);
    EXPECT_EQ(host.driver.selected(), host.controllers[1].get());
    // It leaves, and another controller comes where it was in memory's order.
    host.driver.forget(*host.controllers[1]);
    // This destroys the controller, so forget has to come first, while the reference is still
    // valid.
    host.controllers.pop_back();
    EXPECT_EQ(host.driver.selected(), host.controllers[0].get());
    EXPECT_EQ(readU32(host.request(ioctl::kGetUnitNumber, u32(0)).data), 0u);
}

}  // namespace
}  // namespace korvex::driver
