#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver/servedcontroller.h"

namespace korvex::emu {

using driver::ControllerKind;

const char *kindName(ControllerKind kind);

// What the controller's own memory holds when it powers up.
struct FirmwareImage {
    uint8_t identification = 0x01;  // answer to 0x56
    uint8_t version = 21;           // answer to 0x76, version x 10
    uint8_t custom = 0;             // answer to 0x99
    std::array<uint8_t, 256> ram{};
    std::array<uint8_t, 256> eeprom{};
    uint8_t userAreaFirst = 0x10;
    uint8_t userAreaLast = 0x7F;
};

// Blocks a boot loader mistreats, numbered from 0 in the order they arrive after
// the boot loader was entered: blocks of the report boot loader, frames of the
// byte one. A number is not reused when the same file is sent again, so a second
// try meets no fault the first one met.
struct BootloaderFaults {
    enum class Treatment { Normal, Refuse, Silent, Stall };

    std::set<int> refusedBlocks;  // refused as a failed write, nothing written
    std::set<int> silentBlocks;   // never answered, nothing written
    std::set<int> stalledBlocks;  // written, answered stallMs late
    int stallMs = 0;

    Treatment treatmentOf(int block) const;
};

// Misbehaviour a test can ask of one controller.
struct FaultKnobs {
    int notReadyPolls = 0;  // 0xFF answers after every byte before the real reply
    std::map<uint8_t, int> notReadyPollsByByte;
    std::set<uint8_t> failSendBytes;
    std::set<uint8_t> failGetBytes;
    int failAfterTransfers = -1;  // every transfer after this many fails; -1 never
    int delayMs = 0;              // pause before each answer
    BootloaderFaults bootloader;

    int notReadyPollsFor(uint8_t byte) const;
};

// The display a controller's sensor is mounted on, and how the sensor's raw values
// lie over it: the raw value at each edge of the display (scale and offset, and
// which way an axis runs), a small turn of the sensor against the glass, and a
// pin-cushion distortion that grows towards the corners, and the jitter of each
// touch.
struct ScreenMount {
    bool mounted = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 1920;
    int32_t height = 1080;
    double rawLeft = 180;
    double rawRight = 3910;
    double rawTop = 230;
    double rawBottom = 3870;
    double rotationDegrees = 0.4;  // clockwise on the screen
    double nonlinearity = 0.03;
    double noise = 0.0;  // standard deviation of each touch's raw values
    uint64_t noiseSeed = 1;
};

// One controller as the scenario describes it, already merged over the defaults.
struct ControllerSetup {
    ControllerKind kind = ControllerKind::Usb;
    uint32_t id = 1;
    uint32_t unit = 0;
    std::string displayText;
    std::string instanceId;      // below Enum\USB\VID_2B6F&PID_0001 (USB only)
    std::string parentIdPrefix;  // USB only
    std::string productString = "KORVEX USB Touch Controller";
    uint16_t hidVersion = 0x0100;
    bool bootloader = false;
    bool plugged = true;  // false: attached before, absent at start
    uint32_t activity = 0;
    FirmwareImage firmware;
    FaultKnobs faults;
    ScreenMount screen;
};

struct DriverSetup {
    bool present = true;
    bool ready = true;
    // Absent here because another program is this driver (run --no-driver): its list
    // in the hive is that program's, which the emulator neither writes nor removes.
    bool servedElsewhere = false;
};

struct Scenario {
    DriverSetup usb;
    DriverSetup serial;
    std::vector<ControllerSetup> controllers;
};

}  // namespace korvex::emu
