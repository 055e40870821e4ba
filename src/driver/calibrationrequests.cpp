// The drivers' calibration side: the calibration and linearization packets they
// are sent and store, point conversion, and the touch reports they hand out.
#include <algorithm>

#include "driver/calibrationpacket.h"
#include "driver/driversettings.h"
#include "driver/touchdriver.h"

namespace korvex::driver {

namespace {

using driver_status::kInsufficientBuffer;

constexpr size_t kPointSize = 8;
constexpr size_t kLinearizationAnswerSize = 300;

// Clamping keeps an out-of-range coordinate at the edge instead of letting it wrap: 40000 becomes
// 32767, not -25536.
int16_t toInt16(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// x in the high half of the first word, y in the low half, then the state word.
DriverAnswer reportAnswer(const TouchReport &report, bool alreadyRead) {
    DriverAnswer answer{0, std::vector<uint8_t>(kPointSize)};
    // The casts to uint16_t keep the sign bits of a negative y out of the half that holds x: x =
    // 1, y = -1 gives 0x0001FFFF.
    const uint32_t position = static_cast<uint32_t>(static_cast<uint16_t>(toInt16(report.x)))
                                  << 16 |
                              static_cast<uint16_t>(toInt16(report.y));
    writeU32(answer.data, 0, position);
    writeU32(answer.data, 4, report.state | (alreadyRead ? touch_state::kAlreadyRead : 0));
    return answer;
}

// Hands a report out once: later reads see it marked as read until a newer one exists.
DriverAnswer handOut(const TouchReport &report, uint64_t sequence, uint64_t &handedOut) {
    // handedOut belongs to one kind of report, so reading the raw one does not mark the linearized
    // one as read. With sequence 7, the first read stores 7 and the second finds it equal.
    const bool alreadyRead = handedOut == sequence;
    handedOut = sequence;
    return reportAnswer(report, alreadyRead);
}

}  // namespace

// Answers the requests of this group and gives nullopt for a code outside it. That differs from a
// refused request, which does get an answer, made by failure().
std::optional<DriverAnswer> TouchDriver::calibrationRequest(uint32_t code,
                                                            std::vector<uint8_t> &buffer,
                                                            ServedController &controller) {
    DriverSettings &current = controller.current;
    TouchState &touch = controller.touch;
    switch (code) {
        case ioctl::kSetCalibration:
        case ioctl::kSetLinearization: {
            // Checked before anything is assigned, so a refused packet leaves the settings in use
            // as they were. An accepted one changes only the current settings; saving them is a
            // request of its own.
            auto packet = validPacket(buffer);
            if (!packet) {
                return failure(driver_status::kInvalidParameter);
            }
            (code == ioctl::kSetCalibration ? current.calibration : current.linearization) =
                std::move(*packet);
            return DriverAnswer{};
        }
        case ioctl::kSaveCalibration:
            return saveSettings(controller, ParameterStore::kCalibration);
        case ioctl::kSaveLinearization:
            return saveSettings(controller, ParameterStore::kLinearization);
        case ioctl::kGetLinearization: {
            if (buffer.empty()) {
                return failure(kInsufficientBuffer);
            }
            // A buffer that is too small gets the beginning of the packet and no error; only an
            // empty one is refused.
            const size_t length =
                std::min({current.linearization.size(), buffer.size(), kLinearizationAnswerSize});
            return DriverAnswer{
                0, std::vector<uint8_t>(current.linearization.begin(),
                                        current.linearization.begin() + static_cast<long>(length))};
        }
        case ioctl::kConvertPoint: {
            if (buffer.size() < kPointSize) {
                return failure(kInsufficientBuffer);
            }
            // The two words are taken as signed, 0xFFFFFFFF being -1, and pass through the
            // linearization alone, not the calibration.
            const MappedPoint converted = controller.linearizationMapping.map(
                current.linearization, MappedPoint{static_cast<int32_t>(readU32(buffer)),
                                                   static_cast<int32_t>(readU32(buffer, 4))});
            DriverAnswer answer{0, std::vector<uint8_t>(kPointSize)};
            writeU32(answer.data, 0, static_cast<uint32_t>(converted.x));
            writeU32(answer.data, 4, static_cast<uint32_t>(converted.y));
            return answer;
        }
        case ioctl::kReadTouchRaw:
        case ioctl::kReadTouchLinearized: {
            // The buffer's contents are not used here; its size shows whether the eight-byte
            // report has room.
            if (buffer.size() < kPointSize) {
                return failure(kInsufficientBuffer);
            }
            return code == ioctl::kReadTouchRaw
                       ? handOut(touch.raw, touch.sequence, touch.rawHandedOut)
                       : handOut(touch.linearized, touch.sequence, touch.linearizedHandedOut);
        }
        default:
            return std::nullopt;
    }
}

// Builds the raw, linearized and pointer positions from touch.x, touch.y and touch.down, which
// must be set before the call. Returns true when the pointer position was updated.
bool TouchDriver::newTouchReport(ServedController &controller, bool firstOfTouch) {
    TouchState &touch = controller.touch;
    // A new number makes both kinds of report unread again.
    ++touch.sequence;
    controller.activity = clock_.tick();
    // A lifted touch has state 0, whatever firstOfTouch says.
    const uint32_t state =
        touch.down ? touch_state::kTouching | (firstOfTouch ? touch_state::kTouchDown : 0) : 0;
    touch.raw = TouchReport{touch.x, touch.y, state};
    const DriverSettings &settings = controller.current;
    const MappedPoint linearized =
        controller.linearizationMapping.map(settings.linearization, MappedPoint{touch.x, touch.y});
    touch.linearized = TouchReport{linearized.x, linearized.y, state};
    // In calibration mode touches are reported but do not move the pointer.
    if (controller.calibrationMode) {
        return false;
    }
    // The calibration is applied to linearized coordinates, so the linearization has to run first;
    // without a calibration packet its result is used directly.
    touch.pointer = settings.calibration.empty()
                        ? linearized
                        : controller.calibrationMapping.map(settings.calibration, linearized);
    return true;
}

}  // namespace korvex::driver
