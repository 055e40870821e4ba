#include <algorithm>
#include <array>

#include "link/driverbuffers.h"
#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "model/calibrationpacket.h"
#include "model/controllerrecord.h"
#include "model/qwdriverinterface.h"

namespace korvex::model {

namespace {

constexpr uint32_t kNotValidBit = 0x8000;
constexpr uint32_t kLinearizationReadSize = 300;

}  // namespace

TouchReport QWDriverInterface::readTouchReport(int kind) {
    if (kind != kRawReport && kind != kLinearizedReport) {
        return TouchReport{};
    }
    TouchReport &cached = calibration_.touchReportCache[static_cast<size_t>(kind)];
    link::TouchReportBuffer report;
    uint32_t size = report.kSize;
    const uint32_t code =
        kind == kRawReport ? link::IOCTL_READ_TOUCH_RAW : link::IOCTL_READ_TOUCH_LINEARIZED;
    // A request that failed leaves the zeros behind, which would read as a finger
    // lifted at (0, 0); it counts as no new report instead.
    if (driverRequest(code, report.data(), size) != link::kLinkDone || size < report.kSize) {
        cached.valid = false;
        return cached;
    }
    const uint32_t position = report.position();
    const uint32_t state = report.state();
    if ((state & kNotValidBit) != 0) {
        cached.valid = false;
        return cached;
    }
    cached.x = static_cast<int16_t>(position >> 16);
    cached.y = static_cast<uint16_t>(position & 0xFFFF);
    cached.state = static_cast<int32_t>(state);
    cached.valid = true;
    return cached;
}

bool QWDriverInterface::hasLinearization() {
    std::array<uint8_t, kLinearizationReadSize> table{};
    uint32_t size = static_cast<uint32_t>(table.size());
    if (driverRequest(link::IOCTL_GET_LINEARIZATION, table.data(), size) != link::kLinkDone ||
        size == 0) {
        return false;
    }
    // The serial driver's tunnel gives the answer's length no way back: the size
    // stays what was asked. The table's own point count then tells its length.
    const ControllerRecord *current = currentControllerRecord();
    if (current != nullptr && current->kind == kSerialController && size == table.size()) {
        size = std::min<uint32_t>(size, 5u * table[1] + 2u);
    }
    const std::vector<uint8_t> &identity = defaultLinearizationTable();
    if (size != identity.size()) {
        return true;
    }
    // The check byte is left out: only the points say whether the table is the
    // driver's identity.
    return !std::equal(identity.begin() + 1, identity.end(), table.begin() + 1);
}

}  // namespace korvex::model
