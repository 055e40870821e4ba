/*
 * Talks to emulated controllers through the platform's HID layer, with neither link nor driver
 * between. Most tests start an emulator with a scenario, open the interface and exchange command
 * bytes as feature reports, polling for as long as the reply is 0xFF. Scenario faults make devices
 * slow or failing, and the log shows what arrived. The other tests cover the product variants, the
 * boot loader's output and input reports, and what happens to an open handle when its device is
 * unplugged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/hid/hid.h"
#include "support/emulatorprocess.h"

namespace korvex::emu {
namespace {

using platform::HidDevice;
using platform::HidOpenMode;

// The Hid object is a temporary that is gone when this returns, while the opened device lives on
// by itself. The result is null when no matching interface is there.
std::unique_ptr<HidDevice> openInterface(HidOpenMode mode = HidOpenMode::FeatureOnly) {
    return platform::createSystemHid()->openFirst(0x2B6F, 0x0001, mode);
}

// Sends one command byte and reads replies until one is not 0xFF; returns the reply
// and the number of reads, or -1 for a failed transfer.
std::pair<int, int> byteExchange(HidDevice &device, uint8_t byte, int maximumReads = 50) {
    // Byte 0 is the report number, 0 here, so the command and later the reply are in byte 1.
    const uint8_t out[2] = {0, byte};
    if (device.sendFeatureReport(out, 2) < 0) {
        return {-1, 0};
    }
    uint8_t in[2] = {0, 0};
    // The count includes the read that brings the answer: a device that is not ready three times
    // gives 4. If every read gives 0xFF, the result is 0xFF with maximumReads.
    for (int reads = 1; reads <= maximumReads; ++reads) {
        if (device.getFeatureReport(in, 2) < 0) {
            return {-1, reads};
        }
        if (in[1] != 0xFF) {
            return {in[1], reads};
        }
    }
    return {0xFF, maximumReads};
}

TEST(HubDevices, CommandBytesAsFeatureReports) {
    test::EmulatorProcess emulator(
        R"({"controllers":[{"firmware":{"identification":"0x87","version":85}}]})");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    auto device = openInterface();
    ASSERT_TRUE(device);
    EXPECT_EQ(byteExchange(*device, 0x56), std::make_pair(0x87, 1));
    EXPECT_EQ(byteExchange(*device, 0x76), std::make_pair(85, 1));
    const auto log = emulator.log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["channel"].toString(), "hid");
    EXPECT_EQ(log[0]["request"].toString(), "byte");
    // The log holds the command byte alone, without the report number sent in front of it.
    EXPECT_EQ(log[0]["in"].toString(), "56");
    EXPECT_EQ(log[0]["out"].toString(), "87");
    EXPECT_EQ(log[0]["controller"].toInt(), 0);
}

TEST(HubDevices, NotReadyCountsPerByte) {
    test::EmulatorProcess emulator(
        R"({"controllers":[{"faults":{"not_ready":1,"not_ready_bytes":{"0x56":3}}}]})");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    auto device = openInterface();
    ASSERT_TRUE(device);
    // The count for a single byte replaces the general one and isn't added to it: 0x56 takes three
    // polls and the answer, 4 reads. 0x76 has no count of its own and takes 1 + 1 = 2.
    EXPECT_EQ(byteExchange(*device, 0x56).second, 4);
    EXPECT_EQ(byteExchange(*device, 0x76).second, 2);
}

TEST(HubDevices, FailingTransfers) {
    test::EmulatorProcess emulator(
        R"({"controllers":[{"faults":{"fail_send_bytes":[118],"fail_get_bytes":[153],
            "fail_after_transfers":6}}]})");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    auto device = openInterface();
    ASSERT_TRUE(device);
    // JSON has no hex numbers, so the scenario gives 0x76 as 118 and 0x99 as 153. The first fails
    // while being sent, with no reads counted, the second only at its first read.
    EXPECT_EQ(byteExchange(*device, 0x76).first, -1);
    EXPECT_EQ(byteExchange(*device, 0x99), std::make_pair(-1, 1));
    EXPECT_EQ(byteExchange(*device, 0x56).first, 1);
    // Six transfers are used up: everything fails from now on.
    EXPECT_EQ(byteExchange(*device, 0x56).first, -1);
}

TEST(HubDevices, VantroVariantsShowInProductAndVersion) {
    auto emulator = test::EmulatorProcess::fromFile("vantro.json");
    ASSERT_TRUE(emulator->isRunning()) << emulator->error();
    const auto devices = platform::createSystemHid()->enumerate(0x2B6F, 0x0001);
    ASSERT_EQ(devices.size(), 2u);
    for (const auto &device : devices) {
        EXPECT_NE(device.productString.find(L"Vantro"), std::wstring::npos);
    }
    // The top bit of the version number tells the two variants apart, since both carry the same
    // name in the product string.
    EXPECT_EQ(devices[0].versionNumber & 0x8000, 0);
    EXPECT_NE(devices[1].versionNumber & 0x8000, 0);
    auto opened = platform::createSystemHid()->openPath(devices[0].path, HidOpenMode::FeatureOnly);
    ASSERT_TRUE(opened);
    platform::HidAttributes attributes;
    ASSERT_TRUE(opened->attributes(attributes));
    // An opened device must report the same version as the enumeration, so either one can be used
    // to recognize the variant.
    EXPECT_EQ(attributes.versionNumber, devices[0].versionNumber);
}

TEST(HubDevices, BootloaderTakesReportsAndAnswers) {
    auto emulator = test::EmulatorProcess::fromFile("bootloader.json");
    ASSERT_TRUE(emulator->isRunning()) << emulator->error();
    auto hid = platform::createSystemHid();
    EXPECT_TRUE(hid->enumerate(0x2B6F, 0x0001).empty());
    auto featureOnly = hid->openFirst(0x2B6F, 0xB007, HidOpenMode::FeatureOnly);
    ASSERT_TRUE(featureOnly);
    uint8_t report[65] = {0, 0x55, 5, 0xF0, 0x00, 0x01, 0xAA, 0x55};
    // A handle opened for feature reports alone can't write output reports. The attempt leaves no
    // trace in the log, which holds a single entry at the end.
    EXPECT_LT(featureOnly->writeOutputReport(report, sizeof report), 0);
    auto device = hid->openFirst(0x2B6F, 0xB007, HidOpenMode::ReadWrite);
    ASSERT_TRUE(device);
    // Without this the second read below would wait for a report that never comes. With it, 0
    // means that nothing is waiting.
    ASSERT_TRUE(device->setNonBlocking(true));
    ASSERT_EQ(device->writeOutputReport(report, sizeof report), 65);
    uint8_t answer[65] = {};
    // The write counts 65 bytes with the report number, while the read gives 64 without it. The
    // answer therefore starts with 0xA5 at index 0, followed by the repeated command 0xF0.
    ASSERT_EQ(device->readInputReport(answer, sizeof answer), 64);
    EXPECT_EQ(answer[0], 0xA5);
    EXPECT_EQ(answer[1], 0xF0);
    EXPECT_EQ(answer[2], 0);
    EXPECT_EQ(answer[3], 1);
    EXPECT_EQ(device->readInputReport(answer, sizeof answer), 0);
    const auto log = emulator->log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["channel"].toString(), "bootloader");
    EXPECT_EQ(log[0]["request"].toString(), "report");
    EXPECT_TRUE(log[0]["in"].toString().startsWith("005505f00001aa55"));
    EXPECT_EQ(emulator->controllerState(0).value("bootloader_reports").toInt(), 1);
}

TEST(HubDevices, UnpluggedDeviceFailsOnItsOpenHandle) {
    test::EmulatorProcess emulator("{}");
    ASSERT_TRUE(emulator.isRunning()) << emulator.error();
    auto device = openInterface();
    ASSERT_TRUE(device);
    ASSERT_TRUE(emulator.unplug(0));
    EXPECT_EQ(byteExchange(*device, 0x56).first, -1);
    ASSERT_TRUE(emulator.plug(0));
    // Plugging the device back in doesn't revive the old handle. Only a newly opened one reaches
    // it, so a program has to open the interface again.
    EXPECT_EQ(byteExchange(*device, 0x56).first, -1);
    auto reopened = openInterface();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(byteExchange(*reopened, 0x56).first, 1);
}

}  // namespace
}  // namespace korvex::emu
