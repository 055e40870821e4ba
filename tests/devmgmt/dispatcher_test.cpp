// The command set over a fake sysfs tree, and the parts no real tree shows (a
// removal that needs a restart) over a tree in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "capturedrun.h"
#include "devmgmt/exitcodes.h"
#include "devmgmt/reenumeration.h"
#include "fakesysfs.h"
#include "platform/devicetree/sysfsdevicetree.h"
#include "support/filecontents.h"
#include "support/temporaryfolder.h"

namespace korvex::devmgmt {
namespace {

using test::runCommands;

// These IDs must agree with the devices the fixture adds. A USB one ends in the bus port, and a
// HID one ends in the HID folder's name, 0003:vendor:product.instance, with the instance number in
// four hex digits.
constexpr const char *kFirstUsb = "USB\\VID_2B6F&PID_0001\\1-1";
constexpr const char *kFirstHid = "HID\\VID_2B6F&PID_0001\\0003:2B6F:0001.0001";
constexpr const char *kFirstUsbInstance = "@USB\\VID_2B6F&PID_0001\\1-1";
constexpr const char *kSecondUsb = "USB\\VID_2B6F&PID_0001\\1-2";
constexpr const char *kSecondHid = "HID\\VID_2B6F&PID_0001\\0003:2B6F:0001.0002";

// Pads the ID with blanks to 60 columns, so the 25 characters of kFirstUsb get 35 blanks before
// the colon. A longer ID is not cut at 60, but the whole line ends at 199 characters. The find
// commands print the same layout with a description after the colon, so tests use this for their
// output too.
std::string removalLine(const std::string &instanceId, const char *outcome) {
    char line[200];
    std::snprintf(line, sizeof line, "%-60s: %s\n", instanceId.c_str(), outcome);
    return line;
}

// Gives each test its own tree of three USB devices with one HID device each, six nodes in all.
// Two share vendor and product, so one template takes both; the keyboard differs, so that tests
// can see it left alone.
class SysfsCommands : public testing::Test {
protected:
    SysfsCommands()
        : sysfs_(folder_.file("sys")),
          tree_(folder_.file("sys"), folder_.file("run/deauthorized-devices")) {
        sysfs_.addUsbDevice("1-1", 0x2B6F, 0x0001, "KORVEX USB Touch Controller", 1);
        sysfs_.addUsbDevice("1-2", 0x2B6F, 0x0001, "KORVEX USB Touch Controller", 2);
        sysfs_.addUsbDevice("1-3", 0x046D, 0xC31C, "USB Keyboard", 3);
    }

    // The same path that tree_ was built with. The fixture does not create the run folder, so the
    // record exists only after a removal or when a test writes it.
    std::string recordPath() const { return folder_.file("run/deauthorized-devices"); }

    // Declared first because the other two members take their paths from it while they are
    // constructed, and so that the folder outlives them.
    test::TemporaryFolder folder_;
    test::FakeSysfs sysfs_;
    platform::SysfsDeviceTree tree_;
};

TEST_F(SysfsCommands, FindAllListsUsbDevicesAndTheirHidDevices) {
    const auto run = runCommands(tree_, {"gandrel", "findall"});
    EXPECT_EQ(run.code, exit_code::kDone);
    // The outcome column holds the product name here, as find and removal lines share one layout.
    EXPECT_NE(run.out.find(removalLine(kFirstUsb, "KORVEX USB Touch Controller")),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(removalLine(kSecondHid, "KORVEX USB Touch Controller")),
              std::string::npos);
    EXPECT_NE(run.out.find("HID\\VID_046D&PID_C31C\\0003:046D:C31C.0003"), std::string::npos);
    EXPECT_NE(run.out.find("6 matching device(s) found."), std::string::npos);

    const auto ids = runCommands(tree_, {"gandrel", "hwids", "HID\\VID_2B6F&PID_0001"});
    EXPECT_EQ(ids.code, exit_code::kDone);
    // The revision 0100 is what the fake tree writes into bcdDevice.
    EXPECT_NE(ids.out.find("        HID\\VID_2B6F&PID_0001&REV_0100\n"), std::string::npos)
        << ids.out;
    EXPECT_NE(ids.out.find("2 matching device(s) found."), std::string::npos);

    // A word starting with = chooses by device class, so the count is the three HID nodes without
    // their USB parents.
    const auto status = runCommands(tree_, {"gandrel", "status", "=HIDClass"});
    EXPECT_NE(status.out.find("Driver is running (hid-generic)."), std::string::npos);
    EXPECT_NE(status.out.find("3 matching device(s) found."), std::string::npos);
    const auto noClass = runCommands(tree_, {"gandrel", "find", "=Printer"});
    // Finding nothing is a success, not an error.
    EXPECT_EQ(noClass.code, exit_code::kDone);
    EXPECT_EQ(noClass.out, "No matching devices found.\n");
}

// A controller made through /dev/uhid has no USB device above it: it is listed once,
// with its input device's version, and cannot be removed, which the removal says.
TEST_F(SysfsCommands, AHidDeviceWithoutUsbIsListedButNotRemoved) {
    sysfs_.addHidDeviceWithoutUsb("0003:2B6F:0001.0004", "KORVEX USB Touch Controller", 0x0100);
    const char *const virtualHid = "HID\\VID_2B6F&PID_0001\\0003:2B6F:0001.0004";
    const auto ids = runCommands(tree_, {"gandrel", "hwids", "HID\\VID_2B6F&PID_0001"});
    EXPECT_NE(ids.out.find(std::string(virtualHid) +
                           "\n    Name: KORVEX USB Touch Controller\n    Hardware IDs:\n"
                           "        HID\\VID_2B6F&PID_0001&REV_0100\n"
                           "        HID\\VID_2B6F&PID_0001\n"),
              std::string::npos)
        << ids.out;
    // The HID devices on USB interfaces come once, with their USB devices.
    EXPECT_NE(ids.out.find("3 matching device(s) found."), std::string::npos) << ids.out;
    const std::string instance = std::string("@") + virtualHid;
    const auto status = runCommands(tree_, {"gandrel", "status", instance.c_str()});
    EXPECT_NE(status.out.find("Driver is running (hid-multitouch)."), std::string::npos)
        << status.out;

    const auto remove = runCommands(tree_, {"gandrel", "remove", "HID\\VID_2B6F&PID_0001"});
    EXPECT_EQ(remove.code, exit_code::kFailed);
    EXPECT_NE(remove.out.find(removalLine(virtualHid, "removal failed")), std::string::npos)
        << remove.out;
    EXPECT_NE(remove.err.find("has no USB device above it"), std::string::npos) << remove.err;
    EXPECT_EQ(sysfs_.authorized(sysfs_.interfaceFolder("1-1")), "0");
}

TEST_F(SysfsCommands, ReEnumerationDeauthorisesTheControllersAndTheRescanBringsThemBack) {
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    // One dispatcher runs both removals in turn, so the second works on what the first left
    // behind.
    Dispatcher dispatcher(tree_, {}, out, err);
    const char *const removeHid[] = {"", "remove", "HID\\VID_2B6F&PID_0001"};
    ASSERT_EQ(dispatcher.run(3, removeHid), exit_code::kDone);
    // Removing a HID node writes 0 to the authorized file of the USB interface above it. The
    // device's own file stays 1, so the USB node is still there for the next command to remove.
    EXPECT_EQ(sysfs_.authorized(sysfs_.interfaceFolder("1-1")), "0");
    EXPECT_EQ(sysfs_.authorized(sysfs_.interfaceFolder("1-2")), "0");
    EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-1")), "1");
    EXPECT_EQ(sysfs_.authorized(sysfs_.interfaceFolder("1-3")), "1");
    const char *const removeUsb[] = {"", "-remove", "USB\\VID_2B6F&PID_0001"};
    ASSERT_EQ(dispatcher.run(3, removeUsb), exit_code::kDone);
    // A USB node is removed one level higher, at the device's own authorized file.
    EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-1")), "0");
    EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-2")), "0");
    EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-3")), "1");
    std::fclose(out);
    std::fclose(err);

    // Deauthorised, the controllers are no longer present and have no HID devices.
    const auto find = runCommands(tree_, {"gandrel", "find", "*VID_2B6F*"});
    EXPECT_EQ(find.out, "No matching devices found.\n");
    // Four nodes matched before. The two USB nodes are still listed though absent; the two HID
    // nodes are left out even though their folders still exist in the fake tree, where nothing
    // disappears by itself.
    const auto findAll = runCommands(tree_, {"gandrel", "findall", "*VID_2B6F*"});
    EXPECT_NE(findAll.out.find("2 matching device(s) found."), std::string::npos) << findAll.out;

    const auto rescan = runCommands(tree_, {"gandrel.exe", "-rescan"});
    EXPECT_EQ(rescan.code, exit_code::kDone) << rescan.err;
    // Both levels must come back. The interfaces were deauthorised by the first removal, so
    // restoring only the devices would leave them without HID.
    for (const char *busPort : {"1-1", "1-2"}) {
        EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder(busPort)), "1");
        EXPECT_EQ(sysfs_.authorized(sysfs_.interfaceFolder(busPort)), "1");
    }
    // The record goes once its entries are restored, so a later rescan does not act on old ones.
    EXPECT_FALSE(std::filesystem::exists(recordPath()));
}

TEST_F(SysfsCommands, RemovePrintsOneLinePerNode) {
    const auto run = runCommands(tree_, {"", "remove", "HID\\VID_2B6F*"});
    EXPECT_EQ(run.code, exit_code::kDone);
    // The whole output is compared, which also fixes the order of the nodes and shows that no
    // parent or other node was reported.
    EXPECT_EQ(run.out, "cmdRemove: searching for KORVEX devices\n" +
                           removalLine(kFirstHid, "removed") + removalLine(kSecondHid, "removed"));
    // An instance ID alone opens just that node; one that names nothing removes nothing.
    const std::string instance = "@" + std::string(kSecondUsb);
    // The second ID matches no node and adds no line, yet the first is still carried out.
    const auto single = runCommands(tree_, {"", "remove", instance.c_str(), "@USB\\NONE\\1"});
    EXPECT_EQ(single.out,
              "cmdRemove: searching for KORVEX devices\n" + removalLine(kSecondUsb, "removed"));
    EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-1")), "1");
    EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-2")), "0");
}

TEST_F(SysfsCommands, RescanLeavesDevicesThatOthersDeauthorised) {
    // Written straight to the file and not through the tree, so the record has no entry for 1-3.
    // The rescan must go by the record and not restore every 0 it meets.
    sysfs_.setAuthorized(sysfs_.deviceFolder("1-3"), false);
    ASSERT_EQ(runCommands(tree_, {"", "remove", kFirstUsbInstance}).code, exit_code::kDone);
    ASSERT_EQ(runCommands(tree_, {"", "rescan"}).code, exit_code::kDone);
    EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-1")), "1");
    EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-3")), "0");
}

// What re-enumeration runs, on a machine where an administrator blocked the first
// controller: the removals leave it as it is, so the rescan does not free it.
TEST_F(SysfsCommands, ReEnumerationLeavesABlockedControllerBlocked) {
    sysfs_.setAuthorized(sysfs_.deviceFolder("1-1"), false);
    const auto hid = runCommands(tree_, {"", "remove", "HID\\VID_2B6F&PID_0001"});
    const auto usb = runCommands(tree_, {"", "-remove", "USB\\VID_2B6F&PID_0001"});
    EXPECT_EQ(hid.code, exit_code::kDone);
    EXPECT_EQ(usb.code, exit_code::kDone);
    EXPECT_EQ(usb.out, "cmdRemove: searching for KORVEX devices\n" +
                           removalLine(kFirstUsb, "removed") + removalLine(kSecondUsb, "removed"));
    ASSERT_EQ(runCommands(tree_, {"gandrel.exe", "-rescan"}).code, exit_code::kDone);
    EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-1")), "0");
    EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-2")), "1");
    EXPECT_EQ(sysfs_.authorized(sysfs_.interfaceFolder("1-2")), "1");
}

// Whatever is planted where the record belongs, neither command blocks on it, and a
// removal whose undo cannot be recorded is taken back.
TEST_F(SysfsCommands, ARecordThatIsNoSmallPrivateFileIsNeitherUsedNorWaitedOn) {
    const struct {
        const char *name;
        std::function<void(const std::string &)> plant;
    } cases[] = {
        {"FIFO", [](const std::string &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"large file",
         [](const std::string &path) {
             std::ofstream(path) << std::string(1 << 20, '\n');
             ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
         }},
    };
    for (const auto &planted : cases) {
        std::filesystem::remove_all(folder_.file("run"));
        std::filesystem::create_directories(folder_.file("run"));
        planted.plant(recordPath());

        const auto remove = runCommands(tree_, {"", "remove", kFirstUsbInstance});
        EXPECT_EQ(remove.code, exit_code::kFailed) << planted.name;
        EXPECT_EQ(remove.out, "cmdRemove: searching for KORVEX devices\n" +
                                  removalLine(kFirstUsb, "removal failed"))
            << planted.name;
        EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-1")), "1") << planted.name;

        sysfs_.setAuthorized(sysfs_.deviceFolder("1-2"), false);
        const auto rescan = runCommands(tree_, {"gandrel", "rescan"});
        EXPECT_EQ(rescan.code, exit_code::kFailed) << planted.name;
        EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-2")), "0") << planted.name;
    }
}

TEST_F(SysfsCommands, RescanRefusesARecordThatOthersCouldWrite) {
    ASSERT_EQ(runCommands(tree_, {"", "remove", kFirstUsbInstance}).code, exit_code::kDone);
    // Adds write permission for everybody to the record that the removal has just made; chmod is
    // not limited by the umask.
    ASSERT_EQ(::chmod(recordPath().c_str(), 0666), 0);
    const auto rescan = runCommands(tree_, {"gandrel", "rescan"});
    EXPECT_EQ(rescan.code, exit_code::kFailed);
    EXPECT_NE(rescan.err.find("is not a private file"), std::string::npos) << rescan.err;
    // The record is refused as a whole: even the valid entry for 1-1 is not acted on.
    EXPECT_EQ(sysfs_.authorized(sysfs_.deviceFolder("1-1")), "0");
}

TEST_F(SysfsCommands, RecordEntriesOutsideTheTreeAreNotFollowed) {
    // Lies beside the sys folder, which is where ../authorized leads when taken from the root of
    // the tree. It holds 0, so a rescan that followed the entry would show by changing it to 1.
    const std::string outside = folder_.file("authorized");
    std::ofstream(outside) << "0\n";
    std::filesystem::create_directories(folder_.file("run"));
    // The mode is narrowed to 0600 next, because a record open to others is refused before its
    // entries matter, and this test would then pass for the wrong reason.
    std::ofstream(recordPath()) << "../authorized\n";
    ::chmod(recordPath().c_str(), 0600);
    // Such an entry is passed over without failing the command.
    EXPECT_EQ(runCommands(tree_, {"gandrel", "rescan"}).code, exit_code::kDone);
    EXPECT_EQ(test::fileContents(outside), "0\n");
}

TEST_F(SysfsCommands, AMissingTreeFailsTheEnumeration) {
    platform::SysfsDeviceTree missing(folder_.file("nothing"), recordPath());
    const auto run = runCommands(missing, {"gandrel", "remove", "*"});
    EXPECT_EQ(run.code, exit_code::kFailed);
    // The heading is printed before the nodes are listed, so it appears even when listing fails.
    EXPECT_EQ(run.out, "cmdRemove: searching for KORVEX devices\n");
    EXPECT_NE(run.err.find("no device tree at"), std::string::npos);
}

// The words are a whole argument list, program name included. The error text need only occur
// somewhere in what was written to err; an empty one is found in any text and so checks nothing.
struct ExitCodeCase {
    std::vector<const char *> words;
    int code;
    const char *errorText;
};

TEST_F(SysfsCommands, ExitCodesOfTheDispatcher) {
    const std::vector<ExitCodeCase> cases = {
        {{"gandrel"}, exit_code::kUsage, "no command given"},
        {{"gandrel", "-r"}, exit_code::kUsage, "no command given"},
        {{"gandrel", "bogus"}, exit_code::kUsage, "unknown command \"bogus\""},
        {{"gandrel", "-m:"}, exit_code::kUsage, "unknown command \"m:\""},
        {{"gandrel", "--find"}, exit_code::kUsage, "unknown command \"-find\""},
        // "/r" is no restart request: it ends the options as the command "r".
        {{"gandrel", "/r", "rescan"}, exit_code::kUsage, "unknown command \"r\""},
        {{"gandrel", "/m:box", "rescan"}, exit_code::kUsage, "unknown command \"m:box\""},
        {{"gandrel", "remove"}, exit_code::kUsage, "wrong use of \"remove\""},
        {{"gandrel", "-m:\\\\box", "remove", "*"}, exit_code::kUsage, "other machines"},
        {{"gandrel", "-M:box", "rescan"}, exit_code::kUsage, "other machines"},
        {{"gandrel", "-m:box", "findall"}, exit_code::kUsage, "other machines"},
        {{"gandrel", "disable", "*"}, exit_code::kFailed, "not supported on this system"},
        {{"gandrel", "-r", "-m:x", "reboot"}, exit_code::kFailed, "not supported on this system"},
        {{"gandrel", "help", "bogus"}, exit_code::kUsage, "Unknown command"},
        {{"C:\\tools\\gandrel.exe", "/FIND"}, exit_code::kDone, ""},
        {{"gandrel", "-R", "FindAll", "*"}, exit_code::kDone, ""},
        {{"gandrel", "help"}, exit_code::kDone, ""},
        {{"gandrel", "?", "remove"}, exit_code::kDone, ""},
        {{"gandrel", "rescan"}, exit_code::kDone, ""},
    };
    for (const ExitCodeCase &c : cases) {
        std::FILE *out = std::tmpfile();
        std::FILE *err = std::tmpfile();
        Dispatcher dispatcher(tree_, {}, out, err);
        const int code = dispatcher.run(static_cast<int>(c.words.size()), c.words.data());
        std::string errors(4096, '\0');
        std::rewind(err);
        errors.resize(std::fread(errors.data(), 1, errors.size(), err));
        std::fclose(out);
        std::fclose(err);
        const std::string shown = c.words.size() > 1 ? c.words[1] : "(none)";
        EXPECT_EQ(code, c.code) << shown;
        EXPECT_NE(errors.find(c.errorText), std::string::npos) << shown << ": " << errors;
    }
}

TEST_F(SysfsCommands, HelpNamesTheProgramAfterItsLastBackslash) {
    const auto run = runCommands(tree_, {"C:\\tools\\gandrel.exe", "help"});
    EXPECT_NE(run.out.find("Usage: gandrel.exe [-r]"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("updateni"), std::string::npos);
    // Other machines cannot be reached, so no help text offers them.
    EXPECT_EQ(run.out.find("-m:"), std::string::npos) << run.out;
    for (const char *command : {"find", "findall", "hwids", "status", "remove", "rescan"}) {
        const auto page = runCommands(tree_, {"gandrel", "help", command});
        EXPECT_EQ(page.out.find("-m:"), std::string::npos) << command << ": " << page.out;
    }
    const auto remove = runCommands(tree_, {"gandrel", "help", "REMOVE"});
    EXPECT_NE(remove.out.find("gandrel [-r] remove [=<class>] <id>"), std::string::npos);
}

TEST_F(SysfsCommands, ARefusedRemovalFailsTheCommandAfterTheOthers) {
    // The kernel cannot take a value there, as it refuses an attribute it does not have.
    std::filesystem::remove(sysfs_.interfaceFolder("1-1") + "/authorized");
    // A directory of that name cannot be opened for writing, not even by root, for whom taking
    // away write permission would change nothing.
    std::filesystem::create_directory(sysfs_.interfaceFolder("1-1") + "/authorized");
    const auto run = runCommands(tree_, {"gandrel", "remove", "HID\\VID_2B6F&PID_0001"});
    // One failure decides the exit code, but the second node is still tried and removed.
    EXPECT_EQ(run.code, exit_code::kFailed);
    EXPECT_EQ(run.out, "cmdRemove: searching for KORVEX devices\n" +
                           removalLine(kFirstHid, "removal failed") +
                           removalLine(kSecondHid, "removed"));
    EXPECT_NE(run.err.find("gandrel: cannot change "), std::string::npos) << run.err;
    EXPECT_EQ(sysfs_.authorized(sysfs_.interfaceFolder("1-2")), "0");
}

// Removals that Windows would finish only at a restart.
class RestartingTree : public platform::DeviceTree {
public:
    // The list does not depend on earlier removals, so each command in the test meets the same two
    // nodes. push_back copies the node, so the second keeps the hardware ID of the first and
    // differs only in its instance ID.
    bool listNodes(std::vector<platform::DeviceNode> &nodes, std::string &) override {
        platform::DeviceNode node;
        node.instanceId = "USB\\VID_2B6F&PID_0001\\5&1&0&1";
        node.hardwareIds = {"USB\\VID_2B6F&PID_0001"};
        nodes.push_back(node);
        node.instanceId = "USB\\VID_2B6F&PID_0001\\5&1&0&2";
        nodes.push_back(node);
        return true;
    }
    platform::RemovalOutcome removeNode(const std::string &instanceId) override {
        ++removals;
        // The last character chooses the outcome: the ID ending in &1 needs a restart, the one
        // ending in &2 does not.
        const bool busy = instanceId.back() == '1';
        return {
            busy ? platform::RemovalResult::RemovedRestartNeeded : platform::RemovalResult::Removed,
            ""};
    }
    bool rescan(std::string &) override { return true; }
    int removals = 0;
};

TEST(RestartCommands, ARemovalThatNeedsARestartRestartsOnlyWhenAsked) {
    RestartingTree tree;
    int restarts = 0;
    // Only counts, so the test sees how often a restart was asked for without causing one.
    const auto restart = [&restarts] { ++restarts; };
    const auto run = runCommands(tree, {"", "remove", "USB\\VID_2B6F&PID_0001"}, restart);
    // One node of the two is enough for this code, and the count of 2 below shows that the command
    // did not stop at it.
    EXPECT_EQ(run.code, exit_code::kRestartNeeded);
    EXPECT_EQ(tree.removals, 2);
    EXPECT_EQ(run.out,
              "cmdRemove: searching for KORVEX devices\n" +
                  removalLine("USB\\VID_2B6F&PID_0001\\5&1&0&1", "removed, restart needed") +
                  removalLine("USB\\VID_2B6F&PID_0001\\5&1&0&2", "removed"));
    EXPECT_EQ(restarts, 0);
    // With -r the callback runs once for the command. The exit code is the same as without it.
    EXPECT_EQ(runCommands(tree, {"gandrel", "-r", "remove", "*"}, restart).code,
              exit_code::kRestartNeeded);
    EXPECT_EQ(restarts, 1);
    // The option alone restarts nothing: a rescan does not need it, so the count stays at 1.
    EXPECT_EQ(runCommands(tree, {"gandrel", "-r", "rescan"}, restart).code, exit_code::kDone);
    EXPECT_EQ(restarts, 1);
}

}  // namespace
}  // namespace korvex::devmgmt
