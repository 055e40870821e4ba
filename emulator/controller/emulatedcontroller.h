#pragma once

#include <QJsonObject>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "controller/touchnoise.h"
#include "driver/servedcontroller.h"
#include "firmware/firmware.h"
#include "setup/controllersetup.h"

namespace korvex::emu {

// One controller of the emulated world: its firmware and the state of its
// command-byte transfers; the driver serves it as any controller.
class EmulatedController : public driver::ServedController {
public:
    EmulatedController(ControllerSetup setup, int position);

    const ControllerSetup &setup() const { return setup_; }
    int position() const { return position_; }
    ControllerKind kind() const { return setup_.kind; }
    uint32_t id() const override { return setup_.id; }
    uint32_t unit() const override { return setup_.unit; }
    std::string instancePath() const override;
    driver::DriverSettings powerOnSettings() const override;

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
    uint64_t generation() const override { return generation_; }
    // Its HID device went away without an unplug (its device node was removed).
    void invalidateHandles() { ++generation_; }

    // Command bytes. A failing transfer returns false / nullopt.
    bool sendByte(uint8_t byte) override;
    // The reply to the last byte; 0xFF while the firmware is not ready.
    std::optional<uint8_t> pollReply() override;
    uint8_t lastByte() const { return lastByte_; }
    uint8_t reply() const { return reply_; }

    Firmware &firmware() { return firmware_; }
    const Firmware &firmware() const { return firmware_; }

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
