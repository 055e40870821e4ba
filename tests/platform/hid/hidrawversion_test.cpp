#include "platform/hid/hidrawversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temporaryfolder.h"

namespace korvex::platform {
namespace {

namespace fs = std::filesystem;

// A sysfs of four hidraw nodes: on a USB interface, made through /dev/uhid with an
// input device, made through /dev/uhid without one, and one whose device folder is gone.
class HidrawVersionTest : public ::testing::Test {
protected:
    HidrawVersionTest() {
        const std::string usb = "devices/pci0000:00/usb1/1-1/1-1:1.0/0003:2B6F:0001.0001";
        write(usb.substr(0, usb.rfind('/')) + "/bInterfaceNumber", "00");
        fs::create_directories(root() / usb);
        node("hidraw0", usb);
        const std::string uhid = "devices/virtual/misc/uhid/0003:2B6F:0001.0002";
        write(uhid + "/input/input7/id/version", "8034");
        node("hidraw1", uhid);
        const std::string bare = "devices/virtual/misc/uhid/0003:2B6F:B007.0003";
        fs::create_directories(root() / bare);
        node("hidraw2", bare);
        node("hidraw3", "devices/virtual/misc/uhid/0003:2B6F:0001.0009");
    }
    fs::path root() const { return folder_.path(); }
    void write(const std::string &file, const std::string &text) {
        fs::create_directories((root() / file).parent_path());
        std::ofstream(root() / file) << text << "\n";
    }
    void node(const std::string &name, const std::string &device) {
        fs::create_directories(root() / "class/hidraw" / name);
        fs::create_symlink(root() / device, root() / "class/hidraw" / name / "device");
    }

    test::TemporaryFolder folder_;
};

TEST_F(HidrawVersionTest, UsbReleaseNumberOrTheInputDevicesVersion) {
    const std::string sysfs = root().string();
    EXPECT_EQ(std::optional<uint16_t>(0x0100), hidrawVersion("/dev/hidraw0", 0x0100, sysfs));
    // hidapi's 0 for a device without a USB parent is no version; its input device has one.
    EXPECT_EQ(std::optional<uint16_t>(0x8034), hidrawVersion("/dev/hidraw1", 0, sysfs));
    EXPECT_EQ(std::nullopt, hidrawVersion("/dev/hidraw2", 0, sysfs));
    EXPECT_EQ(std::nullopt, hidrawVersion("/dev/hidraw3", 0, sysfs));
    EXPECT_EQ(std::nullopt, hidrawVersion("/dev/hidraw8", 0, sysfs));
}

}  // namespace
}  // namespace korvex::platform
