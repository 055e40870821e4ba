#pragma once

#include <QJsonObject>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "controllersetup.h"
#include "driversettings.h"
#include "firmware.h"
#include "gridmapping.h"
#include "touchnoise.h"

namespace korvex::emu {

// Bits of a touch report's state word.
namespace touch_state {
inline constexpr uint32_t kTouching = 0x0001;   // finger on the glass; 0 for the lift-off
inline constexpr uint32_t kTouchDown = 0x0002;  // the first report of a touch
inline constexpr uint32_t kAlreadyRead = 0x8000;
}  // namespace touch_state

struct TouchReport {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t state = 0;
};

// The finger on one controller and the reports the driver made of it. Each kind of
// report is handed out once; `...HandedOut` is the sequence number last read.
struct TouchState {
    int32_t x = 0;  // raw
    int32_t y = 0;
    bool down = false;
    uint64_t sequence = 0;  // counts reports made
    TouchReport raw;
    TouchReport linearized;
    uint64_t rawHandedOut = 0;
    uint64_t linearizedHandedOut = 0;
    // Where the driver last put the pointer: linearized, then calibrated, 0..4095
    // over its display. It stays put while the controller is in calibration mode.
    MappedPoint pointer;
};

// One controller of the emulated world: its firmware, what its driver keeps about
// it, and the state of its command-byte transfers.
class EmulatedController {
public:
    EmulatedController(ControllerSetup setup, int position);

    const ControllerSetup &setup() const { return setup_; }
    // What the driver holds for the controller before it read anything from the hive.
    DriverSettings powerOnSettings() const;
    int position() const { return position_; }
    ControllerKind kind() const { return setup_.kind; }
    uint32_t id() const { return setup_.id; }

    bool plugged() const { return plugged_; }
    // Plugging in powers the controller up: the application in its flash starts,
    // or, when there is none, its boot loader.
    void setPlugged(bool plugged);
    bool inBootloader() const { return bootloader_; }
    // Plugged and seen by the system: not gone for a restart that waits for a
    // re-scan of the devices.
    bool attached() const { return plugged_ && !awaitingRescan_; }
    bool awaitingRescan() const { return awaitingRescan_; }
    // A re-scan finds a controller that restarted: it comes back as its
    // application or, without one, as its boot loader. False when none waited.
    bool rescan();
    // True once after the controller turned into another device (boot loader or
    // back), so that the driver's lists are written anew.
    bool takeDeviceChange();
    // Changes whenever the controller's HID device goes away, so that open handles
    // on the old device fail as a vanished device's would.
    uint64_t generation() const { return generation_; }
    // Its HID device went away without an unplug (its device node was removed).
    void invalidateHandles() { ++generation_; }

    // Command bytes. A failing transfer returns false / nullopt.
    bool sendByte(uint8_t byte);
    // The reply to the last byte; 0xFF while the firmware is not ready.
    std::optional<uint8_t> pollReply();
    uint8_t lastByte() const { return lastByte_; }
    uint8_t reply() const { return reply_; }

    Firmware &firmware() { return firmware_; }
    const Firmware &firmware() const { return firmware_; }

    DriverSettings current;
    DriverSettings stored;
    bool calibrationMode = false;
    uint32_t activity = 0;
    TouchState touch;

    // A report to the boot loader; its answer waits in inputReports, or comes there
    // later from a stalled boot loader. Returns the answer, empty when none comes.
    std::vector<uint8_t> takeBootloaderReport(const std::vector<uint8_t> &report);
    // Moves the late answers whose time has come into inputReports; the time the
    // next one is due, when one is still on its way.
    std::optional<std::chrono::steady_clock::time_point> releaseLateReports();
    // After an answer was read: a boot loader told to start the application resets,
    // and its device goes until the devices are re-scanned.
    void answerRead();
    std::deque<std::vector<uint8_t>> inputReports;

    QJsonObject toJson() const;

    // The jitter of the next touch given as a desktop point.
    NoiseOffset nextTouchNoise() { return touchNoise_.next(); }

private:
    struct LateReport {
        std::vector<uint8_t> answer;
        std::chrono::steady_clock::time_point due;
    };

    bool transferFails(uint8_t byte, bool sending);
    void powerUp();

    ControllerSetup setup_;
    int position_;
    bool plugged_ = true;
    bool bootloader_;
    uint64_t generation_ = 1;
    bool awaitingRescan_ = false;
    bool leavePending_ = false;
    bool deviceChanged_ = false;
    Firmware firmware_;
    TouchNoise touchNoise_;
    uint8_t lastByte_ = 0;
    uint8_t reply_ = 0;
    int pendingNotReady_ = 0;
    // A reply the firmware holds back behind not-ready answers until then.
    std::chrono::steady_clock::time_point replyDue_{};
    std::deque<LateReport> lateReports_;
    int transfers_ = 0;
};

}  // namespace korvex::emu
