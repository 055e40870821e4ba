/*
 * Takes one emulated controller through its life: plugged in, running its application or boot
 * loader, gone until a re-scan, and back. A command byte goes through sendByte into the firmware,
 * and pollReply hands out the stored reply once the not-ready polls and the delay are over. Boot
 * loader reports take another path: takeBootloaderReport queues the answer, releaseLateReports
 * moves delayed ones into inputReports when due, and answerRead carries out a pending restart.
 * Both paths share generation_, which tells handles on an old device from those on the present
 * one.
 */
#include "controller/emulatedcontroller.h"

#include <QJsonArray>
#include <algorithm>

#include "setup/hex.h"

namespace korvex::emu {

namespace {

QJsonObject settingsJson(const driver::DriverSettings &settings) {
    QJsonObject json;
    json["touch_settings"] = static_cast<qint64>(settings.touchSettings);
    json["right_click_delay"] = static_cast<qint64>(settings.rightClickDelay);
    json["right_click_area"] = static_cast<qint64>(settings.rightClickArea);
    json["calibration"] = QString::fromStdString(toHex(settings.calibration));
    json["linearization"] = QString::fromStdString(toHex(settings.linearization));
    json["edge_acceleration"] = QString::fromStdString(toHex(settings.edgeAcceleration));
    QJsonArray area;
    for (const uint32_t entry : settings.displayArea) {
        // Goes through int32_t so that a negative coordinate keeps its sign: 0xFFFFFFFF is written
        // as -1, not 4294967295.
        area.append(static_cast<qint64>(static_cast<int32_t>(entry)));
    }
    json["display_area"] = area;
    json["display_name"] = QString::fromStdString(settings.displayName);
    // An unset value is written as null, which keeps it distinct from a stored 0.
    json["ee_enable"] =
        settings.eeEnable ? QJsonValue(static_cast<qint64>(*settings.eeEnable)) : QJsonValue();
    return json;
}

QJsonObject reportJson(const driver::TouchReport &report, bool unread) {
    return QJsonObject{{"x", report.x},
                       {"y", report.y},
                       {"state", static_cast<qint64>(report.state)},
                       {"unread", unread}};
}

QJsonValue screenJson(const ScreenMount &mount) {
    // A controller without a mounted screen gets null instead of an object full of meaningless
    // geometry.
    if (!mount.mounted) {
        return QJsonValue();
    }
    return QJsonObject{{"x", mount.x},
                       {"y", mount.y},
                       {"width", mount.width},
                       {"height", mount.height},
                       {"raw_left", mount.rawLeft},
                       {"raw_right", mount.rawRight},
                       {"raw_top", mount.rawTop},
                       {"raw_bottom", mount.rawBottom},
                       {"rotation", mount.rotationDegrees},
                       {"nonlinearity", mount.nonlinearity},
                       {"noise", mount.noise},
                       {"noise_seed", static_cast<qint64>(mount.noiseSeed)}};
}

}  // namespace

// The parameter is moved from first, so the other members read setup_ instead. That works because
// setup_ is declared before them in the class, and it must stay there.
EmulatedController::EmulatedController(ControllerSetup setup, int position)
    : setup_(std::move(setup)),
      position_(position),
      plugged_(setup_.plugged),
      bootloader_(setup_.bootloader),
      firmware_(setup_.firmware, setup_.kind == ControllerKind::Usb, setup_.faults.bootloader),
      touchNoise_(setup_.screen.noise, setup_.screen.noiseSeed) {
    activity = setup_.activity;
    if (bootloader_) {
        firmware_.enterReportBootloader();
    }
    current = stored = powerOnSettings();
}

// Everything but the display name keeps the defaults of DriverSettings.
driver::DriverSettings EmulatedController::powerOnSettings() const {
    driver::DriverSettings settings;
    settings.displayName = setup_.displayText;
    return settings;
}

void EmulatedController::setPlugged(bool plugged) {
    // Setting the present state again does nothing, so it neither restarts the controller nor
    // invalidates open handles.
    if (plugged_ != plugged) {
        plugged_ = plugged;
        // Plugging in raises the number twice, here and in powerUp: from 1, an unplug gives 2 and
        // the next plug 4. Only a difference matters, not its size.
        ++generation_;
        if (plugged) {
            powerUp();
        }
    }
}

// Drops what was left from before the restart, such as unread answers, before the firmware starts.
// setPlugged and rescan both come through here.
void EmulatedController::powerUp() {
    awaitingRescan_ = false;
    leavePending_ = false;
    inputReports.clear();
    lateReports_.clear();
    const bool started = firmware_.startApplication();
    // Only a USB controller falls back to the report boot loader; for any other kind a failed
    // start leaves bootloader_ false.
    bootloader_ = setup_.kind == ControllerKind::Usb && !started;
    if (bootloader_) {
        firmware_.enterReportBootloader();
    }
    ++generation_;
    deviceChanged_ = true;
}

bool EmulatedController::rescan() {
    if (!plugged_ || !awaitingRescan_) {
        return false;
    }
    powerUp();
    return true;
}

bool EmulatedController::takeDeviceChange() {
    // Reading clears the flag, so one change is reported to a single caller.
    return std::exchange(deviceChanged_, false);
}

std::vector<uint8_t> EmulatedController::takeBootloaderReport(const std::vector<uint8_t> &report) {
    ReportBootloader::Outcome outcome = firmware_.bootloaderReport(report);
    // An earlier request to start the application is kept when a later report does not repeat it;
    // answerRead or powerUp clears it.
    leavePending_ = leavePending_ || outcome.startApplication;
    if (outcome.answer.empty()) {
        return {};
    }
    if (outcome.answerDelayMs > 0 || !lateReports_.empty()) {
        // Answers keep their order: one behind a late answer waits for it.
        const auto due =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(outcome.answerDelayMs);
        // The due time is at least that of the answer before it. With one due at 50 ms, an answer
        // without delay arriving at 10 ms is also due at 50, so the due times in the queue never
        // decrease.
        lateReports_.push_back(LateReport{
            outcome.answer, lateReports_.empty() ? due : std::max(due, lateReports_.back().due)});
    } else {
        inputReports.push_back(outcome.answer);
    }
    return outcome.answer;
}

std::optional<std::chrono::steady_clock::time_point> EmulatedController::releaseLateReports() {
    const auto now = std::chrono::steady_clock::now();
    // The due times never decrease along the queue, so looking at the front is enough and the loop
    // can stop at the first answer still to come.
    while (!lateReports_.empty() && lateReports_.front().due <= now) {
        inputReports.push_back(std::move(lateReports_.front().answer));
        lateReports_.pop_front();
    }
    if (lateReports_.empty()) {
        return std::nullopt;
    }
    return lateReports_.front().due;
}

void EmulatedController::answerRead() {
    // The restart waits until an answer was read, because clearing the queues any earlier would
    // lose the boot loader's answer to the very report that asked for it.
    if (std::exchange(leavePending_, false)) {
        // plugged_ stays true, but attached() is now false until rescan() powers the controller up
        // again.
        awaitingRescan_ = true;
        inputReports.clear();
        lateReports_.clear();
        ++generation_;
        deviceChanged_ = true;
    }
}

bool EmulatedController::transferFails(uint8_t byte, bool sending) {
    const FaultKnobs &faults = setup_.faults;
    // Sends and polls share one counter. With a limit of 3, transfers 0, 1 and 2 pass this check
    // and every later one fails; a negative limit switches it off.
    const bool exhausted =
        faults.failAfterTransfers >= 0 && transfers_ >= faults.failAfterTransfers;
    ++transfers_;
    if (exhausted) {
        return true;
    }
    const std::set<uint8_t> &failing = sending ? faults.failSendBytes : faults.failGetBytes;
    return failing.count(byte) != 0;
}

bool EmulatedController::sendByte(uint8_t byte) {
    // A failed send returns before the firmware sees the byte, so the previous byte and its reply
    // stay in place.
    if (transferFails(byte, true)) {
        return false;
    }
    lastByte_ = byte;
    // The reply is worked out at once and only held back; pollReply decides when it is seen.
    reply_ = firmware_.receive(byte);
    pendingNotReady_ = setup_.faults.notReadyPollsFor(byte);
    // Read after receive(), so that the delay can depend on the byte just taken. It runs from the
    // send, not from the first poll.
    replyDue_ =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(firmware_.takeReplyDelayMs());
    return true;
}

std::optional<uint8_t> EmulatedController::pollReply() {
    // A poll is judged by the byte it asks about, and polls answered with 0xFF count as transfers
    // too.
    if (transferFails(lastByte_, false)) {
        return std::nullopt;
    }
    // The counted not-ready answers come before the timed ones: with a count of 2 and no delay,
    // two polls give 0xFF and the third the reply.
    if (pendingNotReady_ > 0) {
        --pendingNotReady_;
        return 0xFF;
    }
    if (std::chrono::steady_clock::now() < replyDue_) {
        return 0xFF;
    }
    // EnterFlash is answered first; then the interface goes and the boot loader's
    // device comes.
    if (firmware_.takeReportBootloaderRequest()) {
        bootloader_ = true;
        firmware_.enterReportBootloader();
        ++generation_;
        deviceChanged_ = true;
    }
    return reply_;
}

QJsonObject EmulatedController::toJson() const {
    QJsonObject json;
    json["position"] = position_;
    json["plugged"] = plugged_;
    json["kind"] = kindName(setup_.kind);
    json["id"] = static_cast<qint64>(setup_.id);
    json["unit"] = static_cast<qint64>(setup_.unit);
    // Taken from the current settings, so a display name changed since power-on shows here.
    json["display_text"] = QString::fromStdString(current.displayName);
    json["calibration_mode"] = calibrationMode;
    json["activity"] = static_cast<qint64>(activity);
    json["bootloader"] = bootloader_;
    json["bootloader_reports"] = firmware_.bootloaderReports();
    json["awaiting_rescan"] = awaitingRescan_;
    json["product_string"] = QString::fromStdString(setup_.productString);
    json["hid_version"] = setup_.hidVersion;
    json["transfers"] = transfers_;
    json["last_byte"] = lastByte_;
    json["sent"] = settingsJson(current);
    json["stored"] = settingsJson(stored);
    json["firmware"] = firmware_.toJson();
    QJsonObject touchJson;
    touchJson["x"] = touch.x;
    touchJson["y"] = touch.y;
    touchJson["down"] = touch.down;
    touchJson["reports"] = static_cast<qint64>(touch.sequence);
    // A report is unread while the touch's sequence number differs from the one last handed out.
    // Raw and linearized reports keep separate marks, so reading one leaves the other unread.
    touchJson["raw_report"] = reportJson(touch.raw, touch.sequence != touch.rawHandedOut);
    touchJson["linearized_report"] =
        reportJson(touch.linearized, touch.sequence != touch.linearizedHandedOut);
    touchJson["pointer"] = QJsonObject{{"x", touch.pointer.x}, {"y", touch.pointer.y}};
    json["touch"] = touchJson;
    json["screen"] = screenJson(setup_.screen);
    return json;
}

}  // namespace korvex::emu
