// Removal and rescan of the emulator's device nodes: what the drivers, the HID hub
// and the hive see at each step.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "capturedrun.h"
#include "devmgmt/exitcodes.h"
#include "devmgmt/reenumeration.h"
#include "platform/devicetree/emulatordevicetree.h"
#include "platform/hid/hidhub.h"
#include "support/emulatorprocess.h"
#include "support/filecontents.h"

namespace korvex::devmgmt {
namespace {

using test::runCommands;

// Two USB controllers attached, one that was attached before, and a serial one.
constexpr const char *kScenario = R"({"controllers": [
    {"kind": "usb", "id": 1, "instance": "6&1a2b3c4d&0&1", "parent_id_prefix": "7&11111111&0"},
    {"kind": "usb", "id": 2, "instance": "6&1a2b3c4d&0&2", "parent_id_prefix": "7&22222222&0"},
    {"kind": "usb", "id": 3, "instance": "6&1a2b3c4d&0&3", "parent_id_prefix": "7&33333333&0",
     "plugged": false},
    {"kind": "serial", "id": 1}]})";

// The same 60-column layout as real output; find lines carry the description where removals carry
// the outcome.
std::string line(const std::string &instanceId, const char *outcome) {
    char text[200];
    std::snprintf(text, sizeof text, "%-60s: %s\n", instanceId.c_str(), outcome);
    return text;
}

// Repeats the controller's digit eight times to match the parent_id_prefix in the scenario:
// controller 2 gives 7&22222222&0 followed by &0000. It works for the numbers 1 to 9 only.
std::string hidNode(int controller) {
    return "HID\\VID_2B6F&PID_0001\\7&" + std::string(8, static_cast<char>('0' + controller)) +
           "&0&0000";
}

// The instance is written in capitals here although the scenario has it in small letters, since
// that is how the nodes report it.
std::string usbNode(int controller) {
    return "USB\\VID_2B6F&PID_0001\\6&1A2B3C4D&0&" + std::to_string(controller);
}

class EmulatedReEnumeration : public testing::Test {
protected:
    EmulatedReEnumeration()
        : emulator_(kScenario),
          tree_(emulator_.runtimeDir() + "/emu"),
          hub_(emulator_.runtimeDir() + "/hid") {}

    // The check stands here and not in the constructor because a fatal gtest assertion returns
    // from its function, which a constructor does not allow. A failure here also keeps the test
    // body from running.
    void SetUp() override { ASSERT_TRUE(emulator_.isRunning()) << emulator_.error(); }

    // One number per controller in the scenario's order, the serial one last. With all attached
    // controllers served this is 1, 2, 0, 1, where the 0 belongs to the unplugged third.
    std::vector<int> driverIndexes() const {
        std::vector<int> indexes;
        for (const QJsonValue &controller : emulator_.state().value("controllers").toArray()) {
            indexes.push_back(controller.toObject().value("driver_index").toInt());
        }
        return indexes;
    }
    // Asks the emulator itself and not the tree under test, so that a removal is checked from the
    // other side. Without presentOnly the nodes of absent controllers are included.
    std::vector<std::string> nodes(bool presentOnly) const {
        std::vector<std::string> instances;
        for (const QJsonValue &node : emulator_.state().value("device_nodes").toArray()) {
            if (!presentOnly || node.toObject().value("present").toBool()) {
                instances.push_back(node.toObject().value("instance").toString().toStdString());
            }
        }
        return instances;
    }
    size_t hubInterfaces() { return hub_.enumerate(0x2B6F, 0x0001).size(); }

    // Declared first because the tree and the hub take their paths from its runtime folder, and so
    // that it outlives both.
    test::EmulatorProcess emulator_;
    platform::EmulatorDeviceTree tree_;
    platform::HubHid hub_;
};

TEST_F(EmulatedReEnumeration, NodesCarryWindowsIdentifiers) {
    const auto run = runCommands(tree_, {"gandrel", "hwids", "*"});
    EXPECT_NE(run.out.find(usbNode(1) + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("        USB\\VID_2B6F&PID_0001&REV_0100\n"), std::string::npos);
    EXPECT_NE(run.out.find(hidNode(2) + "\n"), std::string::npos);
    EXPECT_NE(run.out.find("        HID\\VID_2B6F&PID_0001&REV_0100\n"), std::string::npos);
    // Only present nodes count here: two controllers with a USB and a HID node each. The list of
    // six below includes the unplugged controller's pair.
    EXPECT_NE(run.out.find("4 matching device(s) found."), std::string::npos);
    EXPECT_EQ(nodes(false), (std::vector<std::string>{usbNode(1), hidNode(1), usbNode(2),
                                                      hidNode(2), usbNode(3), hidNode(3)}));
}

TEST_F(EmulatedReEnumeration, RemovalTakesDevicesAwayUntilTheRescan) {
    const auto hid = runCommands(tree_, {"", "remove", "HID\\VID_2B6F&PID_0001"});
    EXPECT_EQ(hid.code, exit_code::kDone);
    // The third line is for the unplugged controller, since remove takes absent nodes too.
    EXPECT_EQ(hid.out, "cmdRemove: searching for KORVEX devices\n" + line(hidNode(1), "removed") +
                           line(hidNode(2), "removed") + line(hidNode(3), "removed"));
    // The USB driver still serves its devices; their HID interfaces are gone.
    EXPECT_EQ(driverIndexes(), (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(hubInterfaces(), 0u);

    const auto usb = runCommands(tree_, {"", "-remove", "USB\\VID_2B6F&PID_0001"});
    EXPECT_EQ(usb.code, exit_code::kDone);
    EXPECT_EQ(usb.out, "cmdRemove: searching for KORVEX devices\n" + line(usbNode(1), "removed") +
                           line(usbNode(2), "removed") + line(usbNode(3), "removed"));
    // No USB controller is served any more, while the serial one keeps its index, as the template
    // does not fit it.
    EXPECT_EQ(driverIndexes(), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_TRUE(nodes(false).empty());
    // The instance is in the scenario's small letters, and the bracket makes the match end with
    // it, so a longer key beginning with the same text does not count.
    EXPECT_EQ(test::fileContents(emulator_.registryPath()).find("6&1a2b3c4d&0&1]"),
              std::string::npos);

    EXPECT_EQ(runCommands(tree_, {"gandrel.exe", "-rescan"}).code, exit_code::kDone);
    // The attached controllers get their former indexes back. The third stays at 0, because a
    // rescan finds only what is plugged in.
    EXPECT_EQ(driverIndexes(), (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(hubInterfaces(), 2u);
    EXPECT_EQ(nodes(true),
              (std::vector<std::string>{usbNode(1), hidNode(1), usbNode(2), hidNode(2)}));
    EXPECT_NE(test::fileContents(emulator_.registryPath()).find("6&1a2b3c4d&0&1]"),
              std::string::npos);

    // The controller that was gone is found when it is attached again.
    ASSERT_TRUE(emulator_.plug(2));
    // plug counts from 0, so 2 is the third controller. Its USB and HID nodes raise the count from
    // 4 to 6, and it takes the free index 3.
    EXPECT_EQ(nodes(true).size(), 6u);
    EXPECT_EQ(driverIndexes(), (std::vector<int>{1, 2, 3, 1}));
}

TEST_F(EmulatedReEnumeration, TheControllerSequenceEndsWithEveryAttachedControllerBack) {
    // Uses a dispatcher directly because the sequence under test runs its commands through the one
    // it is given.
    std::FILE *out = std::tmpfile();
    Dispatcher dispatcher(tree_, {}, out, stderr);
    reEnumerateKorvexDevices(dispatcher);
    std::rewind(out);
    std::string text(8192, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    // HID nodes go before the USB nodes above them. Controllers are back afterwards although the
    // text ends with the second removal, so bringing them back must print nothing here.
    EXPECT_EQ(text, "cmdRemove: searching for KORVEX devices\n" + line(hidNode(1), "removed") +
                        line(hidNode(2), "removed") + line(hidNode(3), "removed") +
                        "cmdRemove: searching for KORVEX devices\n" + line(usbNode(1), "removed") +
                        line(usbNode(2), "removed") + line(usbNode(3), "removed"));
    EXPECT_EQ(driverIndexes(), (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(hubInterfaces(), 2u);
    // Only the absent controller's nodes are gone for good.
    EXPECT_EQ(nodes(false).size(), 4u);
}

TEST_F(EmulatedReEnumeration, OpenHandlesOfARemovedInterfaceFail) {
    // Opened before the removal on purpose: the test is about a handle that already exists, not
    // about opening a path that is gone.
    auto device =
        hub_.openPath(emulator_.controllerState(0).value("hid_path").toString().toStdString(),
                      platform::HidOpenMode::FeatureOnly);
    ASSERT_NE(device, nullptr);
    // The @ names this one instance, so the second controller's interface is not touched.
    const std::string instance = "@" + hidNode(1);
    ASSERT_EQ(runCommands(tree_, {"", "remove", instance.c_str()}).code, exit_code::kDone);
    std::vector<uint8_t> report(9, 0);
    // A negative result is the failure a caller sees; the handle must not go on answering from the
    // device that was removed.
    EXPECT_LT(device->getFeatureReport(report.data(), report.size()), 0);
}

TEST(EmulatorDeviceTree, ABootLoaderIsAnotherProductThatTheTemplatesLeave) {
    test::EmulatorProcess emulator(
        R"({"controllers": [{"bootloader": true, "instance": "6&1a2b3c4d&0&1"}]})");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    platform::EmulatorDeviceTree tree(emulator.runtimeDir() + "/emu");
    const auto find = runCommands(tree, {"gandrel", "find", "*PID_B007*"});
    EXPECT_NE(find.out.find(line("USB\\VID_2B6F&PID_B007\\6&1A2B3C4D&0&1", "KORVEX Boot Loader")),
              std::string::npos)
        << find.out;
    // The boot loader has a USB and a HID node, and both carry the product B007.
    EXPECT_NE(find.out.find("2 matching device(s) found."), std::string::npos);
    const auto remove = runCommands(tree, {"", "remove", "HID\\VID_2B6F&PID_0001"});
    // The removal template names product 0001, so it matches nothing. The command still succeeds
    // and prints its heading alone.
    EXPECT_EQ(remove.code, exit_code::kDone);
    EXPECT_EQ(remove.out, "cmdRemove: searching for KORVEX devices\n");
}

TEST(EmulatorDeviceTree, WithoutAnEmulatorTheTreeIsEmpty) {
    // Unlike a sysfs tree whose folder is missing, which makes commands fail, this tree counts as
    // empty when no emulator is there, and both findall and rescan succeed.
    platform::EmulatorDeviceTree tree("/nonexistent/emu");
    const auto run = runCommands(tree, {"gandrel", "findall"});
    EXPECT_EQ(run.code, exit_code::kDone);
    EXPECT_EQ(run.out, "No matching devices found.\n");
    EXPECT_EQ(runCommands(tree, {"gandrel", "rescan"}).code, exit_code::kDone);
}

}  // namespace
}  // namespace korvex::devmgmt
