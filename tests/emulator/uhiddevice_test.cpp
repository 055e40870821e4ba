/*
 * Plays the kernel's part of the uhid protocol: a test writes whole uhid_event structures into one
 * end of a socket pair and reads back what the device under test wrote at the other. The fixture
 * builds a World from scenario JSON, moves its USB controllers to the kernel side and gives the
 * far end of the pair to a UhidDevice, so startWorld comes before makeDevice. Events arrive in the
 * order they were written, so the create event has to be received before any reply can be. The
 * last tests let KernelHidDevices open its own devices and give it one FakeKernel for each.
 */
#include <gtest/gtest.h>
#include <linux/uhid.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/hive/registry.h"
#include "servers/kernelhid.h"
#include "servers/uhiddescriptors.h"
#include "servers/uhiddevice.h"
#include "setup/scenario.h"
#include "support/temporaryfolder.h"
#include "world/world.h"

namespace korvex::emu {
namespace {

using platform::UniqueFd;

// The kernel's side of /dev/uhid: one end of a sequenced-packet socket pair, so that each
// event is one message as the character device hands them out.
class FakeKernel {
public:
    FakeKernel() {
        int fds[2];
        // An ASSERT_ macro returns from the function it is in, which does not compile in a
        // constructor, so a failure is only recorded here.
        EXPECT_EQ(0, ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds));
        kernel_ = UniqueFd(fds[0]);
        emulator_ = UniqueFd(fds[1]);
    }
    // The descriptor is moved out, so one FakeKernel serves one device.
    UniqueFd takeEmulatorEnd() { return std::move(emulator_); }

    void send(const uhid_event &event) {
        ASSERT_EQ(static_cast<ssize_t>(sizeof event), ::write(kernel_.get(), &event, sizeof event));
    }
    // The next event the emulator wrote, waiting up to five seconds; type 0xFFFFFFFF
    // when none came.
    std::unique_ptr<uhid_event> receive() {
        auto event = std::make_unique<uhid_event>();
        pollfd watched{kernel_.get(), POLLIN, 0};
        // Only a message of the full structure size counts as an event. When the other end is
        // closed, what was already written can still be read; after that the read gives 0 bytes
        // and the type becomes 0xFFFFFFFF without the five-second wait.
        if (::poll(&watched, 1, 5000) != 1 ||
            ::read(kernel_.get(), event.get(), sizeof *event) != sizeof *event) {
            event->type = 0xFFFFFFFF;
        }
        return event;
    }

private:
    UniqueFd kernel_;
    UniqueFd emulator_;
};

// The world's log, one line per entry.
std::vector<std::string> logLines(World &world) {
    std::string text;
    world.withLog([&text](const RequestLog &log) {
        log.appendLines(0, log.newestSeq(), std::numeric_limits<size_t>::max(), text);
    });
    std::vector<std::string> lines;
    size_t start = 0;
    // Each line ends at its newline, which is dropped: "a\nb\n" gives "a" and "b", and an empty
    // log gives no lines at all.
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::unique_ptr<uhid_event> getReport(uint32_t id, uint8_t number, uint8_t type) {
    // make_unique zeroes the whole event, so fields that are not set below are 0.
    auto event = std::make_unique<uhid_event>();
    event->type = UHID_GET_REPORT;
    event->u.get_report.id = id;
    event->u.get_report.rnum = number;
    event->u.get_report.rtype = type;
    return event;
}

std::unique_ptr<uhid_event> setReport(uint32_t id, uint8_t type, std::vector<uint8_t> data) {
    auto event = std::make_unique<uhid_event>();
    event->type = UHID_SET_REPORT;
    event->u.set_report.id = id;
    // The report number is sent twice, in rnum and as the first data byte: {0, 0x56} gives rnum 0
    // and size 2.
    event->u.set_report.rnum = data.empty() ? 0 : data[0];
    event->u.set_report.rtype = type;
    event->u.set_report.size = static_cast<uint16_t>(data.size());
    // The copy has no bound of its own, so callers keep data within the event's array of
    // UHID_DATA_MAX bytes.
    std::copy(data.begin(), data.end(), event->u.set_report.data);
    return event;
}

class UhidDeviceTest : public ::testing::Test {
protected:
    void startWorld(const std::string &scenarioText) {
        std::string error;
        auto scenario = parseScenarioText(scenarioText, error);
        ASSERT_TRUE(scenario) << error;
        world_ = std::make_unique<World>(std::move(*scenario), hive_);
        world_->writeHiveEntries();
        // makeDevice takes its controller from kernelHidDevices(), which lists the USB controllers
        // once they have been moved, so this has to come before it.
        world_->moveUsbDevicesToKernel();
    }
    std::unique_ptr<UhidDevice> makeDevice() {
        const std::vector<HubDevice> devices = world_->kernelHidDevices();
        EXPECT_EQ(1u, devices.size());
        std::string error;
        // The count check above does not stop the function; at() throws on an empty list, which
        // ends the test instead of reading past the end.
        auto device = UhidDevice::create(kernel_.takeEmulatorEnd(), devices.at(0), *world_, error);
        EXPECT_TRUE(device) << error;
        return device;
    }
    // A command byte through the kernel as hidraw sends it: set, then get the reply.
    std::vector<uint8_t> exchange(uint8_t byte, uint32_t id) {
        // The set carries report number 0 and then the command byte. Its reply is awaited before
        // the get is sent, so each receive() has just one event to expect, and the ids (id, then
        // id + 1) tie each reply to its request.
        kernel_.send(*setReport(id, UHID_FEATURE_REPORT, {0, byte}));
        const auto setReply = kernel_.receive();
        EXPECT_EQ(UHID_SET_REPORT_REPLY, setReply->type);
        EXPECT_EQ(id, setReply->u.set_report_reply.id);
        EXPECT_EQ(0, setReply->u.set_report_reply.err);
        kernel_.send(*getReport(id + 1, 0, UHID_FEATURE_REPORT));
        const auto reply = kernel_.receive();
        EXPECT_EQ(UHID_GET_REPORT_REPLY, reply->type);
        EXPECT_EQ(id + 1, reply->u.get_report_reply.id);
        EXPECT_EQ(0, reply->u.get_report_reply.err);
        return std::vector<uint8_t>(
            reply->u.get_report_reply.data,
            reply->u.get_report_reply.data + reply->u.get_report_reply.size);
    }

    // The order of these members matters: hive_ takes its path from folder_, and world_ is built
    // on hive_. They are destroyed in reverse, after the device, which is a local of the test
    // body.
    test::TemporaryFolder folder_;
    platform::RegistryHive hive_{folder_.file("registry.reg")};
    std::unique_ptr<World> world_;
    FakeKernel kernel_;
};

TEST_F(UhidDeviceTest, CreatesTheControllerWithItsIdentityAndDescriptor) {
    startWorld(R"({"controllers":[{"kind":"usb","id":1,"product_string":"KORVEX Panel",
                  "hid_version":"0x8123","parent_id_prefix":"7&abc&0"}]})");
    auto device = makeDevice();
    const auto create = kernel_.receive();
    ASSERT_EQ(UHID_CREATE2, create->type);
    EXPECT_STREQ("KORVEX Panel", reinterpret_cast<const char *>(create->u.create2.name));
    EXPECT_STREQ("7&abc&0", reinterpret_cast<const char *>(create->u.create2.uniq));
    // 3 is BUS_USB in the kernel's input headers.
    EXPECT_EQ(3, create->u.create2.bus);
    EXPECT_EQ(0x2B6Fu, create->u.create2.vendor);
    EXPECT_EQ(0x0001u, create->u.create2.product);
    // The name, the uniq string and this version come from product_string, parent_id_prefix and
    // hid_version in the scenario.
    EXPECT_EQ(0x8123u, create->u.create2.version);
    const std::vector<uint8_t> descriptor(create->u.create2.rd_data,
                                          create->u.create2.rd_data + create->u.create2.rd_size);
    EXPECT_EQ(controllerReportDescriptor(), descriptor);
    // Destroying the device is what writes the destroy event; it stays readable although the
    // device is gone.
    device.reset();
    EXPECT_EQ(UHID_DESTROY, kernel_.receive()->type);
}

TEST_F(UhidDeviceTest, AnswersCommandBytesAndLogsThemAsUhid) {
    startWorld(R"({"controllers":[{"kind":"usb","firmware":{"identification":"0x87",
                  "version":22,"ram":{"0x30":"0x5A"}}}]})");
    auto device = makeDevice();
    // Left unread, this event would be taken for the first set reply in exchange().
    kernel_.receive();  // create
    // The reply comes back with the report number first, as hidraw hands it on.
    EXPECT_EQ((std::vector<uint8_t>{0, 0x87}), exchange(0x56, 10));
    EXPECT_EQ((std::vector<uint8_t>{0, 22}), exchange(0x76, 20));
    // A framed RAM read: 01 F5 30 0D.
    for (const uint8_t byte : std::vector<uint8_t>{0x01, 0xF5, 0x30}) {
        // The bytes of an unfinished frame are each answered with 0. Only the closing 0x0D brings
        // the value, here the 0x5A that the scenario puts at RAM address 0x30. The id can repeat
        // because each exchange is finished before the next begins.
        EXPECT_EQ((std::vector<uint8_t>{0, 0}), exchange(byte, 30));
    }
    EXPECT_EQ((std::vector<uint8_t>{0, 0x5A}), exchange(0x0D, 40));
    const std::vector<std::string> log = logLines(*world_);
    // One entry for each command byte: two single ones and the four of the frame. The gets that
    // fetch the replies add none.
    ASSERT_EQ(6u, log.size());
    EXPECT_NE(std::string::npos, log[0].find(R"("channel":"uhid")")) << log[0];
    // 86 is 0x56, the first byte sent.
    EXPECT_NE(std::string::npos, log[0].find(R"("request":"byte","code":86)")) << log[0];
}

// One kind of report to refuse, by number and type; the text names the case in failure messages.
struct RefusedCase {
    const char *what;
    uint8_t number;
    uint8_t type;
};

class RefusedReportTest : public UhidDeviceTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

// Reports the descriptor does not have fail with an error, and reach no firmware.
TEST_P(RefusedReportTest, FailsWithAnError) {
    startWorld(R"({"controllers":[{"kind":"usb"}]})");
    auto device = makeDevice();
    kernel_.receive();
    kernel_.send(*getReport(7, GetParam().number, GetParam().type));
    const auto reply = kernel_.receive();
    // The reply fields share a union, so they mean something only once the type is known to be
    // right.
    ASSERT_EQ(UHID_GET_REPORT_REPLY, reply->type) << GetParam().what;
    EXPECT_EQ(7u, reply->u.get_report_reply.id);
    EXPECT_NE(0, reply->u.get_report_reply.err) << GetParam().what;
    // 0x56 is a command that is answered and logged when it comes in feature report 0, so the
    // empty log below shows that it was stopped before the firmware.
    kernel_.send(*setReport(8, GetParam().type, {GetParam().number, 0x56}));
    const auto setReply = kernel_.receive();
    ASSERT_EQ(UHID_SET_REPORT_REPLY, setReply->type);
    EXPECT_NE(0, setReply->u.set_report_reply.err) << GetParam().what;
    EXPECT_TRUE(logLines(*world_).empty()) << GetParam().what;
}

// Each case differs from the accepted request, feature report 0, in one respect: the first in its
// number, the other two in their type.
INSTANTIATE_TEST_SUITE_P(Reports, RefusedReportTest,
                         ::testing::Values(RefusedCase{"numbered feature report", 1,
                                                       UHID_FEATURE_REPORT},
                                           RefusedCase{"input report", 0, UHID_INPUT_REPORT},
                                           RefusedCase{"output report", 0, UHID_OUTPUT_REPORT}));

TEST_F(UhidDeviceTest, BootloaderAnswersEachOutputReportWithAnInputReport) {
    startWorld(R"({"controllers":[{"kind":"usb","bootloader":true}]})");
    auto device = makeDevice();
    const auto create = kernel_.receive();
    ASSERT_EQ(UHID_CREATE2, create->type);
    // In boot loader mode the controller shows another product id than the 0x0001 it has
    // otherwise.
    EXPECT_EQ(0xB007u, create->u.create2.product);
    // EnterFlash(1) to a boot loader: status 0, it stays.
    auto output = std::make_unique<uhid_event>();
    output->type = UHID_OUTPUT;
    output->u.output.rtype = UHID_OUTPUT_REPORT;
    // The size counts the leading report number. Only five bytes are filled in below; the other 60
    // stay zero from make_unique.
    output->u.output.size = 65;
    const uint8_t command[] = {0x00, 0x55, 0x02, 0xEF, 0x01};
    std::copy(std::begin(command), std::end(command), output->u.output.data);
    kernel_.send(*output);
    // An output report gets no reply event of its own, so the next event is already the input
    // report. Its data starts with 0xA5, with no report number in front.
    const auto answer = kernel_.receive();
    ASSERT_EQ(UHID_INPUT2, answer->type);
    ASSERT_EQ(kBootloaderReportBytes, answer->u.input2.size);
    EXPECT_EQ(0xA5, answer->u.input2.data[0]);
    EXPECT_EQ(0xEF, answer->u.input2.data[1]);
    EXPECT_EQ(0x00, answer->u.input2.data[2]);
    const std::vector<std::string> log = logLines(*world_);
    ASSERT_EQ(1u, log.size());
    EXPECT_NE(std::string::npos,
              log[0].find(R"("channel":"uhid","controller":0,"request":"report")"))
        << log[0];
}

TEST(TouchInputReport, TipSwitchThenXAndYClampedToTheSensor) {
    // Coordinates are sent low byte first: 564 is 0x0234 and becomes 34 02, 4095 is 0x0FFF and
    // becomes FF 0F. Below, -5 is clamped to 0 and 9000 to 4095.
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 0x34, 0x02, 0xFF, 0x0F}),
              touchInputReport(true, 564, 4095));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0x00, 0x00, 0xFF, 0x0F}),
              touchInputReport(false, -5, 9000));
}

TEST(KernelHidDevices, WithoutTheCharacterDeviceStartFailsAndTheHubKeepsTheControllers) {
    test::TemporaryFolder folder;
    const platform::RegistryHive hive(folder.file("registry.reg"));
    std::string error;
    auto scenario = parseScenarioText(R"({"controllers":[{"kind":"usb"}]})", error);
    ASSERT_TRUE(scenario);
    World world(std::move(*scenario), hive);
    // The opener fails as on a machine without the device: it returns an empty descriptor and sets
    // the reason, which start() has to hand on unchanged.
    KernelHidDevices devices(world, [](std::string &reason) {
        reason = "--uhid needs /dev/uhid (No such file or directory)";
        return UniqueFd();
    });
    EXPECT_FALSE(devices.start(error));
    EXPECT_EQ("--uhid needs /dev/uhid (No such file or directory)", error);
    EXPECT_EQ(2u, world.hubDevices().size());  // the serial tunnel and the controller
    EXPECT_TRUE(world.kernelHidDevices().empty());
}

// The devices follow the world: one per attached USB controller, its touches as input
// reports, destroyed when the controller goes and made anew when it comes back.
TEST(KernelHidDevices, FollowTheControllersAndCarryTheirTouches) {
    test::TemporaryFolder folder;
    const platform::RegistryHive hive(folder.file("registry.reg"));
    std::string error;
    auto scenario = parseScenarioText(
        R"({"controllers":[{"kind":"serial"},{"kind":"usb","parent_id_prefix":"7&abc&0"}]})",
        error);
    ASSERT_TRUE(scenario) << error;
    World world(std::move(*scenario), hive);
    std::mutex mutex;
    // Holding the kernels by pointer keeps each FakeKernel at its address when the vector grows,
    // so a pointer from kernel() stays good after the lock is released. The mutex guards the
    // vector, as the opener may run while the test is looking.
    std::vector<std::unique_ptr<FakeKernel>> kernels;  // one per device opened
    // The opener refers to mutex and kernels, which are declared before devices and so outlive it.
    KernelHidDevices devices(world, [&](std::string &) {
        std::lock_guard<std::mutex> lock(mutex);
        kernels.push_back(std::make_unique<FakeKernel>());
        return kernels.back()->takeEmulatorEnd();
    });
    ASSERT_TRUE(devices.start(error)) << error;
    // Gives null as long as no device with that index has been opened.
    const auto kernel = [&](size_t index) {
        std::lock_guard<std::mutex> lock(mutex);
        return index < kernels.size() ? kernels[index].get() : nullptr;
    };
    // The probe of the character device, then the controller's device.
    ASSERT_NE(nullptr, kernel(1));
    const auto create = kernel(1)->receive();
    ASSERT_EQ(UHID_CREATE2, create->type);
    EXPECT_STREQ("7&abc&0", reinterpret_cast<const char *>(create->u.create2.uniq));
    EXPECT_EQ(1u, world.hubDevices().size());  // the tunnel only

    ASSERT_TRUE(world.press(1, 100, 4000, error)) << error;
    ASSERT_TRUE(world.release(1, error)) << error;
    // 4000 is 0x0FA0, sent as A0 0F. The release repeats the last position with the tip switch at
    // 0.
    for (const std::vector<uint8_t> &expected : {std::vector<uint8_t>{1, 0, 100, 0, 0xA0, 0x0F},
                                                 std::vector<uint8_t>{0, 0, 100, 0, 0xA0, 0x0F}}) {
        const auto input = kernel(1)->receive();
        ASSERT_EQ(UHID_INPUT2, input->type);
        EXPECT_EQ(expected, std::vector<uint8_t>(input->u.input2.data,
                                                 input->u.input2.data + input->u.input2.size));
    }
    // A serial controller's touch goes to no kernel device.
    ASSERT_TRUE(world.press(0, 5, 5, error)) << error;

    ASSERT_TRUE(world.unplug(1, error)) << error;
    // Had the serial touch reached this device, an input event would come here before the destroy.
    EXPECT_EQ(UHID_DESTROY, kernel(1)->receive()->type);
    ASSERT_TRUE(world.plug(1, error)) << error;
    FakeKernel *again = nullptr;
    // The new device may be opened some time after plug() returns, so this waits up to 500 times
    // 10 ms, or five seconds. Index 2 follows the probe and the first device: plugging in again
    // makes no second probe.
    for (int tries = 0; tries < 500 && !again; ++tries) {
        again = kernel(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(UHID_CREATE2, again->receive()->type);
}

}  // namespace
}  // namespace korvex::emu
