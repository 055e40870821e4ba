// A firmware update as a technician runs it: a script enters the boot loader, sends
// the sample firmware through boot-loader reports, leaves and re-enumerates; a
// device model built afterwards, as the next start of the program builds it, finds
// the controller running the new version.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "devmgmt/reenumeration.h"
#include "emulatedmodel.h"
#include "script/jxtinterfacelua.h"

namespace korvex::test {
namespace {

class FirmwareUpdate : public EmulatedModelTest {
protected:
    FirmwareUpdate()
        : EmulatedModelTest(R"({"controllers": [{"kind": "usb", "firmware": {"version": 21}}]})") {}
};

TEST_F(FirmwareUpdate, LeavesTheControllerRunningTheFlashedVersion) {
    const std::string flashFile = std::string(std::getenv("KORVEX_SOURCE_DIR")) +
                                  "/emulator/firmware/korvex-firmware-22.reports.txt";
    const std::string script = folder_.file("update.lua");
    std::ofstream(script) << "Debug(0)\n"
                             "assert(Flash.EnterFlash(1) == 0)\n"
                             "assert(Flash.FindDevice() == 1)\n"
                             "assert(Flash.FlashFile('"
                          << flashFile
                          << "') == 0)\n"
                             "Flash.SendCommand({0x55, 0x02, 0xEF, 0x00}, 4)\n"
                             "Flash.ReEnumerateKORVEX()\n";
    ASSERT_EQ(emulator_.controllerState(0)["firmware"].toObject()["version"].toInt(), 21);
    {
        model::QWDriverInterface &deviceModel = build();
        script::JXTInterfaceLua host(deviceModel, sleeper_, devmgmt::reEnumerateSystemControllers);
        ASSERT_TRUE(host.runStartupScript(script));
    }

    model::QWDriverInterface &restarted = build();
    restarted.selectController(0, true, true);
    uint8_t version = 0;
    uint8_t identification = 0;
    uint8_t custom = 0;
    restarted.identificationBytes(version, identification, custom);
    EXPECT_EQ(version, 22);
    EXPECT_EQ(emulator_.controllerState(0)["firmware"].toObject()["version"].toInt(), 22);
}

}  // namespace
}  // namespace korvex::test
