// Which HID devices are KORVEX controllers, and which of their nodes the driver reads,
// decided from udev facts written as the kernel reports them for a real USB controller
// and for one made through /dev/uhid.
#include "platform/input/controllerdevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvex::platform::input {
namespace {

// A touch screen as hid-multitouch makes it: direct, with X/Y and the contact axes.
InputDeviceFacts touchScreen(std::string name, std::string node, std::string product) {
    // The last two strings are sysfs masks in hexadecimal. Property mask 2 has bit 1 set,
    // INPUT_PROP_DIRECT; the axis mask has bits 0 and 1 for ABS_X and ABS_Y and, higher up,
    // multitouch axes such as bit 0x35.
    return {std::move(name), std::move(node), std::move(product), "2", "661800000000003"};
}

// A complete, valid controller that other tests copy and then spoil in one field. The device
// release "0105" and the input device's version 105 agree on purpose here, so a test of which one
// is used must change one of them.
HidDeviceFacts usbController() {
    HidDeviceFacts facts;
    facts.syspath =
        "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2.3/1-2.3:1.0/"
        "0003:2B6F:0001.0004";
    facts.sysname = "0003:2B6F:0001.0004";
    facts.hidId = "0003:00002B6F:00000001";
    facts.hidName = "KORVEX USB Touch Controller";
    facts.hidPhys = "usb-0000:00:14.0-2.3/input0";
    facts.usbSysname = "1-2.3";
    facts.usbBcdDevice = "0105";
    facts.hidrawNodes = {"/dev/hidraw2"};
    facts.inputs = {
        touchScreen("KORVEX USB Touch Controller Touchscreen", "/dev/input/event7", "3/2b6f/1/105"),
    };
    return facts;
}

// Leaves the USB fields, hidPhys and hidUniq unset, so version and port have to come from their
// fallbacks. The input version is 100 rather than 105, which keeps it distinct from the USB
// fixture.
HidDeviceFacts uhidController() {
    HidDeviceFacts facts;
    facts.syspath = "/sys/devices/virtual/misc/uhid/0003:2B6F:0001.0001";
    facts.sysname = "0003:2B6F:0001.0001";
    facts.hidId = "0003:00002B6F:00000001";
    facts.hidName = "KORVEX USB Touch Controller";
    facts.hidrawNodes = {"/dev/hidraw0"};
    facts.inputs = {
        touchScreen("KORVEX USB Touch Controller Touchscreen", "/dev/input/event0", "3/2b6f/1/100"),
    };
    return facts;
}

TEST(ControllerDeviceTest, DescribesRealAndUhidControllers) {
    const auto usb = describeController(usbController());
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->bus, 3);
    EXPECT_EQ(usb->vendorId, 0x2B6F);
    EXPECT_EQ(usb->productId, 0x0001);
    EXPECT_EQ(usb->version, 0x0105);
    EXPECT_EQ(usb->port, "1-2.3");
    EXPECT_TRUE(usb->viaUsb);
    EXPECT_EQ(usb->hidrawNode, "/dev/hidraw2");
    EXPECT_EQ(usb->touchNode, "/dev/input/event7");
    EXPECT_EQ(usb->name, "KORVEX USB Touch Controller");
    EXPECT_EQ(usb->syspath, usbController().syspath);

    // No USB parent: no bcdDevice, so the version comes from the input device, and the
    // port from what the creator gave (here nothing but the sysfs name).
    const auto uhid = describeController(uhidController());
    ASSERT_TRUE(uhid);
    EXPECT_EQ(uhid->bus, 3);
    EXPECT_EQ(uhid->version, 0x0100);
    EXPECT_FALSE(uhid->viaUsb);
    EXPECT_EQ(uhid->port, "0003:2B6F:0001.0001");
    EXPECT_EQ(uhid->touchNode, "/dev/input/event0");
}

// Swaps only the HID id into facts that otherwise describe a controller, so a refusal can have no
// other cause.
TEST(ControllerDeviceTest, LeavesOtherDevicesAlone) {
    // The id 00012B6F matters because cutting it to 16 bits would give 2B6F and a false match. The
    // rows with a part missing or one too many require exactly three parts.
    const std::vector<std::string> ids = {
        "0003:00002B6F:0000B007",  // the boot loader
        "0003:0000046D:00000001",  // another vendor
        "0003:00002B6F:00000002",  // another product
        "0003:00002B6F",           // too short
        "0003:00002B6F:00000001:1",
        "0003:2B6Fx:00000001",     // not hex
        "0003:00012B6F:00000001",  // beyond 16 bits
        "",
    };
    for (const std::string &id : ids) {
        HidDeviceFacts facts = usbController();
        facts.hidId = id;
        EXPECT_FALSE(describeController(facts)) << id;
    }
}

TEST(ControllerDeviceTest, PicksTheTouchScreenAmongTheInputDevices) {
    struct Case {
        const char *what;
        std::vector<InputDeviceFacts> inputs;
        std::string touchNode;
        // The version expected when no USB release number is there to override it. It also shows
        // which input device was consulted, since the devices below carry the distinct versions
        // 100 to 104.
        uint16_t uhidVersion;
    };
    const InputDeviceFacts named =
        touchScreen("KORVEX USB Touch Controller Touchscreen", "/dev/input/event5", "3/2b6f/1/100");
    const InputDeviceFacts unnamedDirect =
        touchScreen("KORVEX", "/dev/input/event4", "3/2b6f/1/101");
    // A relative pointer (PROP 0, REL axes only) and an absolute but indirect device.
    const InputDeviceFacts mouse{"KORVEX Mouse", "/dev/input/event3", "3/2b6f/1/102", "0", "0"};
    const InputDeviceFacts indirect{"KORVEX Pen", "/dev/input/event6", "3/2b6f/1/103", "0", "3"};
    // The same device before its event node exists. It is still the one chosen, so the version is
    // 0x100 while touchNode stays empty.
    InputDeviceFacts notYet = named;
    notYet.eventNode.clear();
    // Multitouch only: no ABS_X, but ABS_MT_POSITION_X (bit 0x35).
    const InputDeviceFacts multitouchOnly{"KORVEX Touchscreen", "/dev/input/event9", "3/2b6f/1/104",
                                          "2", "20000000000000"};
    // In the second row the unnamed screen comes first in the list, which proves that the name
    // counts for more than the order. With no touch screen at all, the version falls back to the
    // first input, here the mouse with 0x102.
    const std::vector<Case> cases = {
        {"only the touch screen", {named}, "/dev/input/event5", 0x100},
        {"the named one wins", {unnamedDirect, named}, "/dev/input/event5", 0x100},
        {"any direct one without the name", {mouse, unnamedDirect}, "/dev/input/event4", 0x101},
        {"no touch screen: version of the first input", {mouse, indirect}, "", 0x102},
        {"its event node not made yet", {notYet}, "", 0x100},
        {"multitouch axes only", {multitouchOnly}, "/dev/input/event9", 0x104},
        {"no input devices yet", {}, "", 0},
    };
    for (const Case &testCase : cases) {
        // Starts from the uhid facts because a USB release number would hide the version taken
        // from the inputs.
        HidDeviceFacts facts = uhidController();
        facts.inputs = testCase.inputs;
        const auto device = describeController(facts);
        ASSERT_TRUE(device) << testCase.what;
        EXPECT_EQ(device->touchNode, testCase.touchNode) << testCase.what;
        EXPECT_EQ(device->version, testCase.uhidVersion) << testCase.what;
    }
}

TEST(ControllerDeviceTest, PortIsTheUsbPortElseWhatTheCreatorGave) {
    struct Case {
        std::optional<std::string> usbSysname;
        std::string phys;
        std::string uniq;
        std::string port;
    };
    // Each row removes the source that won the row before: USB port, then phys, then uniq, and
    // finally the sysfs name. A phys of two spaces counts as empty, so the third row falls through
    // to "SN42".
    const std::vector<Case> cases = {
        {"3-1", "usb-0000:00:14.0-1/input0", "SN42", "3-1"},
        {std::nullopt, "korvex-emu/controller/2", "SN42", "korvex-emu/controller/2"},
        {std::nullopt, "  ", "SN42", "SN42"},
        {std::nullopt, "", "", "0003:2B6F:0001.0001"},
    };
    for (const Case &testCase : cases) {
        HidDeviceFacts facts = uhidController();
        facts.usbSysname = testCase.usbSysname;
        facts.hidPhys = testCase.phys;
        facts.hidUniq = testCase.uniq;
        EXPECT_EQ(describeController(facts)->port, testCase.port) << testCase.port;
    }
}

// First the release number is unreadable and the fourth part of "3/2b6f/1/105" supplies 0x0105.
// Then that part is missing too and the version becomes 0; the device is still recognised as a
// controller.
TEST(ControllerDeviceTest, UnreadableBcdDeviceFallsBackToTheInputVersion) {
    HidDeviceFacts facts = usbController();
    facts.usbBcdDevice = "garbage";
    EXPECT_EQ(describeController(facts)->version, 0x0105);
    facts.inputs[0].product = "3/2b6f/1";
    EXPECT_EQ(describeController(facts)->version, 0);
}

TEST(ControllerDeviceTest, ReadsSysfsBitMasks) {
    struct Case {
        const char *mask;
        unsigned bit;
        bool set;
    };
    // Words are separated by spaces with the highest first, 64 bits to a word, so in "1 0" the set
    // bit is number 64. Bits beyond the given words, an empty mask and text that is not
    // hexadecimal all read as unset, and a trailing newline, as sysfs files have, does no harm.
    const std::vector<Case> cases = {
        {"3", 0, true},
        {"3", 1, true},
        {"3", 2, false},
        {"661800000000003", 0x35, true},  // ABS_MT_POSITION_X
        {"661800000000003", 0x34, false},
        {"1 0", 64, true},  // the second word from the right holds bits 64..127
        {"1 0", 0, false},
        {"1 0", 128, false},  // beyond the words given
        {"", 0, false},
        {"zz", 0, false},
        {"2\n", 1, true},
    };
    for (const Case &testCase : cases) {
        EXPECT_EQ(bitmaskHasBit(testCase.mask, testCase.bit), testCase.set)
            << testCase.mask << " bit " << testCase.bit;
    }
}

}  // namespace
}  // namespace korvex::platform::input
