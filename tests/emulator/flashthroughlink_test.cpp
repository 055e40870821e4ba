// Firmware updates through the link against the emulator's boot loaders: the
// report procedure over the 0xB007 device, the byte procedure over HID command
// bytes and the serial tunnel, and what the boot loaders check.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <cstdlib>
#include <sstream>

#include "flashfilewriter.h"
#include "link/controllerlink.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"
#include "script/bootloadercontrol.h"
#include "script/flashprocedures.h"
#include "support/emulatedlink.h"
#include "support/emulatorprocess.h"
#include "support/filecontents.h"
#include "support/linkflashtransport.h"
#include "support/temporaryfolder.h"

namespace korvex::test {
namespace {

namespace control = script::bootloader_control;
using Path = LinkFlashTransport::BytePath;

// Without KORVEX_SOURCE_DIR the path is relative to the working directory, which then has to be
// the source root.
std::string sampleFile(const std::string &name) {
    const char *source = std::getenv("KORVEX_SOURCE_DIR");
    return std::string(source ? source : ".") + "/emulator/firmware/" + name;
}

class FlashThroughLink : public ::testing::Test {
protected:
    // The empty scenario leaves everything to the emulator's defaults, which these tests take to
    // be one USB controller whose firmware has version 21.
    explicit FlashThroughLink(const std::string &scenario = "{}") : world_(scenario) {}

    // Asks the emulator anew on every call, so a QJsonObject kept from before a step doesn't show
    // what the step changed.
    QJsonObject firmwareState(int position = 0) {
        return emulator_.controllerState(position).value("firmware").toObject();
    }

    // Counts HID interfaces by product number: 0x0001 is a controller running its firmware, 0xB007
    // one in its report boot loader. Tests follow the change from one to the other with it.
    size_t devices(uint16_t product) { return hid_->enumerate(0x2B6F, product).size(); }

    // EnterFlash(1) as the script sends it to a controller that runs its firmware:
    // the report's bytes over the HID interface.
    void enterReportBootloader(uint8_t (&reply)[65]) {
        // Byte 0 is the report number. After 0x55 comes the length of what follows, here 2 for the
        // command 0xEF and its argument, where 1 enters the boot loader and 0 leaves it.
        const uint8_t enterFlash[65] = {0x00, 0x55, 0x02, 0xEF, 0x01};
        size_t capacity = sizeof reply;
        link_.hidExchange(enterFlash, sizeof enterFlash, reply, capacity);
    }

    // The transport is built for this one byte. What has to last between bytes, such as a
    // half-sent frame, is kept outside it, so tests can mix this helper with a longer-lived
    // transport.
    uint8_t sendByte(uint8_t byte, Path path = Path::Hid) {
        return LinkFlashTransport(link_, sleeper_, path).sendByte(byte);
    }

    // Has to stay the first member: the references below bind to its parts, and members are
    // initialized in the order of their declaration.
    EmulatedLink world_;
    EmulatorProcess &emulator_ = world_.emulator;
    std::unique_ptr<platform::Hid> &hid_ = world_.hid;
    platform::SystemSleeper &sleeper_ = world_.sleeper;
    link::ControllerLink &link_ = world_.link;
    std::ostringstream out_;
    std::ostringstream err_;
};

// A small update: code at the start, the identity of the new version at the end
// of the application area, the rest erased.
std::string smallByteFile(uint8_t fromVersion, uint8_t toVersion, TemporaryFolder &folder) {
    // fromVersion is the version the controller must have for the file to apply, toVersion the one
    // it reports afterwards.
    tools::FirmwareImage image;
    image.bytes.assign(0x8000, 0xFF);
    for (size_t index = 0; index < 40; ++index) {
        image.bytes[index] = static_cast<uint8_t>(0x30 + index);
    }
    // The identity takes the last three bytes of the 32 KiB image, 0x7FFD to 0x7FFF: two letters
    // and the version.
    image.bytes[0x7FFD] = 'K';
    image.bytes[0x7FFE] = 'V';
    image.bytes[0x7FFF] = toVersion;
    image.version = fromVersion;
    std::string error;
    const std::string path = folder.file("update.txt");
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before its path is returned.
    std::ofstream(path) << *tools::byteFlashFile(image, {}, error);
    return path;
}

TEST_F(FlashThroughLink, ReportProcedureReplacesTheFirmwareAfterARescan) {
    ASSERT_TRUE(emulator_.isRunning()) << emulator_.error();
    ASSERT_EQ(link_.selectUsbController(1, true), 0);
    uint8_t reply[65] = {};
    enterReportBootloader(reply);
    EXPECT_EQ(reply[3], 0x00);
    // Entering the boot loader swaps the device: the firmware's interface disappears and the
    // 0xB007 one takes its place.
    EXPECT_EQ(devices(0x0001), 0u);
    EXPECT_EQ(devices(0xB007), 1u);
    EXPECT_EQ(emulator_.controllerState(0).value("driver_index").toInt(), 0);

    LinkFlashTransport transport(link_, sleeper_, Path::Hid);
    EXPECT_EQ(0, script::flashFileByReports(sampleFile("korvex-firmware-22.reports.txt"), transport,
                                            script::FlashConsole{out_, err_, 0}));
    const QJsonObject flash = firmwareState().value("flash").toObject();
    const QByteArray image =
        QByteArray::fromStdString(fileContents(sampleFile("korvex-firmware-22.bin")));
    // Hashing the whole flash against the binary sample catches wrong bytes as well as blocks that
    // were never written.
    EXPECT_EQ(
        flash.value("sha256").toString(),
        QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(firmwareState().value("report_bootloader").toObject()["blocks_taken"].toInt(), 1024);
    // The flash already holds the new image, but the state still gives version 21. 22 shows only
    // once the controller has been found again.
    EXPECT_EQ(firmwareState().value("version").toInt(), 21);

    const uint8_t leave[65] = {0x00, 0x55, 0x02, 0xEF, 0x00};
    transport.sendReport(leave, reply);
    EXPECT_EQ(reply[1], 0xA5);
    EXPECT_EQ(reply[3], 0x00);
    // After the leave command the controller is under neither product number. It stays away until
    // a rescan, which is what awaiting_rescan tells.
    EXPECT_EQ(devices(0xB007), 0u);
    EXPECT_EQ(devices(0x0001), 0u);
    EXPECT_TRUE(emulator_.controllerState(0).value("awaiting_rescan").toBool());

    EXPECT_EQ(emulator_.rescan(), 1);
    EXPECT_EQ(devices(0x0001), 1u);
    EXPECT_EQ(emulator_.controllerState(0).value("driver_index").toInt(), 1);
    // The controller has come back as a new device with another driver index, so the link loads
    // its list again before selecting from it.
    link_.loadUsbControllerList();
    ASSERT_EQ(link_.selectUsbController(1, true), 0);
    EXPECT_EQ(sendByte(0x76), 22);
}

TEST_F(FlashThroughLink, BlocksOutsideTheFlashAreRefused) {
    ASSERT_TRUE(emulator_.isRunning()) << emulator_.error();
    ASSERT_EQ(link_.selectUsbController(1, true), 0);
    uint8_t reply[65] = {};
    enterReportBootloader(reply);
    LinkFlashTransport transport(link_, sleeper_, Path::Hid);
    // Length 5 covers the command 0xF0, two address bytes and two data bytes. This block reaches
    // beyond the flash, so the status in reply[3] is 3 instead of 0.
    const uint8_t outside[65] = {0x00, 0x55, 0x05, 0xF0, 0xFF, 0x7F, 1, 2};
    transport.sendReport(outside, reply);
    EXPECT_EQ(reply[3], 3);
    // Left without a block taken, the boot loader starts the old application.
    const uint8_t leave[65] = {0x00, 0x55, 0x02, 0xEF, 0x00};
    transport.sendReport(leave, reply);
    EXPECT_EQ(emulator_.rescan(), 1);
    EXPECT_EQ(firmwareState().value("version").toInt(), 21);
    // No erase happened either, so the refused block left the old application whole and it can
    // start again.
    EXPECT_EQ(firmwareState().value("flash").toObject()["erases"].toInt(), 0);
    EXPECT_FALSE(emulator_.controllerState(0).value("bootloader").toBool());
}

class ByteProtocolThroughLink : public FlashThroughLink,
                                public ::testing::WithParamInterface<Path> {
protected:
    // The kind of controller follows from the path under test. GetParam() works here, even while
    // the base class is being built, because GoogleTest keeps the parameter in static storage and
    // sets it before it makes the fixture. The user area is given in decimal: 32 to 64 is 0x20 to
    // 0x40.
    ByteProtocolThroughLink()
        : FlashThroughLink(std::string(R"({"controllers":[{"kind":")") +
                           (GetParam() == Path::Hid ? "usb" : "serial") +
                           R"(","firmware":{"ram":{"0x20":"0x5A"},"eeprom":{"0x30":"0x11"},)"
                           R"("user_area":[32,64]}}]})") {}

    // A command's bytes one by one, as scripts send them; the reply to the last.
    uint8_t command(const std::vector<uint8_t> &bytes) {
        uint8_t reply = 0;
        for (const uint8_t byte : bytes) {
            reply = sendByte(byte, GetParam());
        }
        return reply;
    }

    // Only the HID path goes through a selected USB controller. For the tunnel this does nothing.
    void selectController() {
        if (GetParam() == Path::Hid) {
            ASSERT_EQ(link_.selectUsbController(1, true), 0);
        }
    }
};

TEST_P(ByteProtocolThroughLink, UpdatesTheRunningFirmware) {
    ASSERT_TRUE(emulator_.isRunning()) << emulator_.error();
    selectController();
    TemporaryFolder folder;
    LinkFlashTransport transport(link_, sleeper_, GetParam());
    EXPECT_EQ(script::flashFileByBytes(smallByteFile(21, 23, folder), transport,
                                       script::FlashConsole{out_, err_, 0}),
              0);
    EXPECT_EQ(out_.str().find("error"), std::string::npos) << out_.str();
    const QJsonObject loader = firmwareState().value("byte_bootloader").toObject();
    // The file has content in two places only, 40 bytes at the start and the identity at the end.
    // Each fits in one frame, and the erased stretch between them isn't sent.
    EXPECT_EQ(loader["frames_taken"].toInt(), 2);
    EXPECT_EQ(loader["frames_refused"].toInt(), 0);
    EXPECT_FALSE(loader["running"].toBool());
    // Unlike the report procedure, this one needs no rescan: the new version answers on the same
    // connection at once.
    EXPECT_EQ(sendByte(0x76, GetParam()), 23);
    // A second run of the same file no longer matches the controller's version.
    EXPECT_EQ(script::flashFileByBytes(smallByteFile(21, 23, folder), transport,
                                       script::FlashConsole{out_, err_, 0}),
              255);
}

TEST_P(ByteProtocolThroughLink, ChecksEveryControlValueAndCheckByte) {
    ASSERT_TRUE(emulator_.isRunning()) << emulator_.error();
    selectController();
    const auto send = [this](uint8_t byte) { return sendByte(byte, GetParam()); };
    const auto &commands = control::kHandshakeCommands;
    // Before the handshake the running firmware gets this byte and refuses it.
    EXPECT_EQ(send(control::kPairStart), 0xFE);
    EXPECT_EQ(send(commands[0]), control::kHandshakeAnswers[0]);
    // Skipping the second command breaks the handshake. The loop then begins again at the first
    // command and gets every answer, so a broken handshake leaves nothing behind.
    EXPECT_EQ(send(commands[2]), 0xFE);
    for (size_t step = 0; step < commands.size(); ++step) {
        EXPECT_EQ(send(commands[step]), control::kHandshakeAnswers[step]);
    }
    EXPECT_EQ(send(control::kPairStart), control::kReadyAnswer);
    // A frame at 0x0000 of zeros has the check byte 0x48; 0x49 is wrong.
    EXPECT_EQ(send(0x49), 0x00);
    // A frame is 67 bytes: the check byte, 65 zeros from this loop and one last zero, whose reply
    // is the verdict.
    for (int index = 1; index < 66; ++index) {
        send(0x00);
    }
    EXPECT_EQ(send(0x00), 0x15);
    // A refused frame doesn't end the session. The next one starts with the pair start again,
    // without a new handshake.
    EXPECT_EQ(send(control::kPairStart), control::kReadyAnswer);
    EXPECT_EQ(send(0x48), 0x00);
    for (int index = 1; index < 66; ++index) {
        send(0x00);
    }
    EXPECT_EQ(send(0x00), control::kAcknowledgement);
    EXPECT_EQ(send(control::kPairStart), control::kReadyAnswer);
    EXPECT_EQ(send(control::kExitCommands[0]), 0x00);
    EXPECT_EQ(send(control::kExitCommands[1]), 0x00);
    EXPECT_EQ(send(control::kExitCommands[2]), control::kAcknowledgement);
    const QJsonObject loader = firmwareState().value("byte_bootloader").toObject();
    EXPECT_EQ(loader["frames_taken"].toInt(), 1);
    EXPECT_EQ(loader["frames_refused"].toInt(), 1);
    // The image now lacks the identity: the boot loader stays, and says so.
    EXPECT_TRUE(loader["running"].toBool());
    // Running firmware would take 0x01 as the start of a frame and answer 0. 0xFE shows that the
    // boot loader is still listening.
    EXPECT_EQ(send(0x01), 0xFE);
}

TEST_P(ByteProtocolThroughLink, RamAndUserEepromAsScriptsReachThem) {
    ASSERT_TRUE(emulator_.isRunning()) << emulator_.error();
    selectController();
    EXPECT_EQ(command({0x01, 0xF5, 0x20, 0x0D}), 0x5A);
    // A RAM write takes two commands: 0xFB loads the value 0x07, then 0xFC stores it at the given
    // address, 0x21.
    EXPECT_EQ(command({0x01, 0xFB, 0x07, 0x0D}), 0x07);
    EXPECT_EQ(command({0x01, 0xFC, 0x21, 0x0D}), 0x07);
    EXPECT_EQ(command({0x01, 0xF4, 0x81, 0x0D}), 32);
    EXPECT_EQ(command({0x01, 0xF4, 0x82, 0x0D}), 64);
    EXPECT_EQ(command({0x01, 0xF9, 0x30, 0x0D}), 0x11);
    EXPECT_EQ(command({0x01, 0xFA, 0x31, 0x22, 0x0D}), 0x22);
    // 0x10 lies below the user area's first address, 0x20. The write is refused with 0xFE, counted
    // in refused_writes, and the byte stays erased.
    EXPECT_EQ(command({0x01, 0xFA, 0x10, 0x33, 0x0D}), 0xFE);
    const QJsonObject firmware = firmwareState();
    // Two hex characters stand for a byte, so four from offset 64 cover 0x20, set by the scenario,
    // and 0x21, written above.
    EXPECT_EQ(firmware["ram"].toString().mid(2 * 0x20, 4), "5a07");
    EXPECT_EQ(firmware["eeprom"].toString().mid(2 * 0x30, 4), "1122");
    EXPECT_EQ(firmware["eeprom"].toString().mid(2 * 0x10, 2), "ff");
    EXPECT_EQ(firmware["refused_writes"].toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ByteProtocolThroughLink,
                         ::testing::Values(Path::Hid, Path::Tunnel),
                         [](const ::testing::TestParamInfo<Path> &param) {
                             return param.param == Path::Hid ? "Usb" : "Serial";
                         });

}  // namespace
}  // namespace korvex::test
