// Both flash procedures against boot loaders that refuse a block, never answer one,
// or answer one late: no flash that lost a block ends as a success, the controller
// stays in its boot loader, and sending the same file again completes the update.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "flashfilewriter.h"
#include "script/flashprocedures.h"
#include "support/emulatedlink.h"
#include "support/linkflashtransport.h"
#include "support/temporaryfolder.h"

namespace korvex::test {
namespace {

using Path = LinkFlashTransport::BytePath;

std::string sampleFile(const std::string &name) {
    const char *source = std::getenv("KORVEX_SOURCE_DIR");
    return std::string(source ? source : ".") + "/emulator/firmware/" + name;
}

// Three frames: code at 0x0000 and 0x0040, the identity of version 23 at the end
// of the application area. The byte procedure over HID takes some 2 ms a byte, so
// the whole sample image would take over a minute.
std::string smallByteFile(TemporaryFolder &folder) {
    tools::FirmwareImage image;
    image.bytes.assign(0x8000, 0xFF);
    for (size_t index = 0; index < 0x80; ++index) {
        image.bytes[index] = static_cast<uint8_t>(index);
    }
    image.bytes[0x7FFD] = 'K';
    image.bytes[0x7FFE] = 'V';
    image.bytes[0x7FFF] = 23;
    image.version = 21;
    std::string error;
    const std::string path = folder.file("update.txt");
    std::ofstream(path) << *tools::byteFlashFile(image, {}, error);
    return path;
}

struct FaultCase {
    const char *name;
    const char *faults;  // the controller's scenario "faults"
    int32_t firstResult;
    const char *message;  // what the first run says, when it fails
};

void PrintTo(const FaultCase &fault, std::ostream *stream) {
    *stream << fault.name;
}

// A stall below the report procedure's wait is waited out; one above it, like a
// block that is never answered or refused, stops the flash at that block.
const FaultCase kReportFaults[] = {
    {"Refused", R"({"refuse_blocks": [3]})", script::kFlashStopped, "Block 3 error! (status 6)"},
    {"NeverAnswered", R"({"silent_blocks": [3]})", script::kFlashStopped,
     "Block 3 error! (no answer within 3000 ms)"},
    {"StalledOverThreeSeconds", R"({"stall_blocks": [3], "stall_ms": 3500})", script::kFlashStopped,
     "Block 3 error! (no answer within 3000 ms)"},
    {"StalledOneSecond", R"({"stall_blocks": [3], "stall_ms": 1000})", 0, ""},
};

// Byte frames: a frame's acknowledgement may take up to 2.5 s, whatever the reply
// time-out for other bytes; the serial driver answers 0xFF (not ready) after it.
const FaultCase kByteFaults[] = {
    {"Refused", R"({"refuse_blocks": [1]})", script::kFlashStopped, "Block 1 error! (0x15)"},
    {"NeverAnswered", R"({"silent_blocks": [1]})", script::kFlashStopped, "Block 1 error! (0xFF)"},
    {"StalledOverThreeSeconds", R"({"stall_blocks": [1], "stall_ms": 3500})", script::kFlashStopped,
     "Block 1 error! (0xFF)"},
    {"StalledOneSecond", R"({"stall_blocks": [1], "stall_ms": 1000})", 0, ""},
};

class FlashFaults {
protected:
    explicit FlashFaults(const std::string &scenario) : world_(scenario) {}

    QJsonObject controller() { return world_.emulator.controllerState(0); }
    QJsonObject firmware() { return controller().value("firmware").toObject(); }

    EmulatedLink world_;
    std::ostringstream out_;
    std::ostringstream err_;
};

class ReportFlashFaults : public FlashFaults, public ::testing::TestWithParam<FaultCase> {
protected:
    ReportFlashFaults()
        : FlashFaults(std::string(R"({"controllers": [{"kind": "usb", "bootloader": true,)"
                                  R"( "firmware": {"version": 21}, "faults": )") +
                      GetParam().faults + "}]}") {}
};

TEST_P(ReportFlashFaults, NoLostBlockPassesAndASecondTryCompletes) {
    ASSERT_TRUE(world_.emulator.isRunning()) << world_.emulator.error();
    const FaultCase &fault = GetParam();
    LinkFlashTransport transport(world_.link, world_.sleeper, Path::Hid);
    const std::string file = sampleFile("korvex-firmware-22.reports.txt");

    EXPECT_EQ(script::flashFileByReports(file, transport, script::FlashConsole{out_, err_, 1}),
              fault.firstResult);
    if (fault.firstResult != 0) {
        EXPECT_EQ(out_.str().find("Complete."), std::string::npos) << out_.str();
        EXPECT_NE(out_.str().find(fault.message), std::string::npos) << out_.str();
        // The boot loader got nothing after the failed block and is still there.
        EXPECT_EQ(firmware()["report_bootloader"].toObject()["reports"].toInt(), 4);
        EXPECT_TRUE(controller()["bootloader"].toBool());
        EXPECT_TRUE(firmware()["flash"].toObject()["application_version"].isNull());
        EXPECT_EQ(world_.hid->enumerate(0x2B6F, 0xB007).size(), 1u);
        out_.str("");
        EXPECT_EQ(script::flashFileByReports(file, transport, script::FlashConsole{out_, err_, 1}),
                  0);
    }
    EXPECT_NE(out_.str().find("Complete."), std::string::npos) << out_.str();
    EXPECT_EQ(firmware()["flash"].toObject()["application_version"].toInt(), 22);

    uint8_t reply[65] = {};
    const uint8_t leave[65] = {0x00, 0x55, 0x02, 0xEF, 0x00};
    transport.sendReport(leave, reply);
    EXPECT_EQ(world_.emulator.rescan(), 1);
    EXPECT_EQ(firmware()["version"].toInt(), 22);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReportFlashFaults, ::testing::ValuesIn(kReportFaults),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

class ByteFlashFaults : public FlashFaults,
                        public ::testing::TestWithParam<std::tuple<FaultCase, Path>> {
protected:
    ByteFlashFaults()
        : FlashFaults(std::string(R"({"controllers": [{"kind": ")") +
                      (path() == Path::Hid ? "usb" : "serial") +
                      R"(", "firmware": {"version": 21}, "faults": )" +
                      std::get<0>(GetParam()).faults + "}]}") {}

    static Path path() { return std::get<1>(GetParam()); }
};

TEST_P(ByteFlashFaults, NoLostFrameIsASuccessAndASecondTryCompletes) {
    ASSERT_TRUE(world_.emulator.isRunning()) << world_.emulator.error();
    const FaultCase &fault = std::get<0>(GetParam());
    if (path() == Path::Hid) {
        ASSERT_EQ(world_.link.selectUsbController(1, true), 0);
    }
    LinkFlashTransport transport(world_.link, world_.sleeper, path());
    TemporaryFolder folder;
    const std::string file = smallByteFile(folder);

    EXPECT_EQ(script::flashFileByBytes(file, transport, script::FlashConsole{out_, err_, 0}),
              fault.firstResult);
    if (fault.firstResult != 0) {
        EXPECT_NE(out_.str().find(fault.message), std::string::npos) << out_.str();
        EXPECT_NE(out_.str().find("Flash stopped at frame 1"), std::string::npos) << out_.str();
        const QJsonObject loader = firmware()["byte_bootloader"].toObject();
        EXPECT_TRUE(loader["running"].toBool()) << "the boot loader was left";
        // Half an image carries no application identity: nothing to start but the boot
        // loader.
        EXPECT_TRUE(firmware()["flash"].toObject()["application_version"].isNull());
        out_.str("");
        EXPECT_EQ(script::flashFileByBytes(file, transport, script::FlashConsole{out_, err_, 0}), 0)
            << out_.str();
    }
    EXPECT_EQ(out_.str().find("error"), std::string::npos) << out_.str();
    EXPECT_FALSE(firmware()["byte_bootloader"].toObject()["running"].toBool());
    EXPECT_EQ(firmware()["version"].toInt(), 23);
}

INSTANTIATE_TEST_SUITE_P(Faults, ByteFlashFaults,
                         ::testing::Combine(::testing::ValuesIn(kByteFaults),
                                            ::testing::Values(Path::Hid, Path::Tunnel)),
                         [](const auto &testInfo) {
                             return std::string(std::get<0>(testInfo.param).name) +
                                    (std::get<1>(testInfo.param) == Path::Hid ? "OverHid"
                                                                              : "OverTunnel");
                         });

}  // namespace
}  // namespace korvex::test
