#include <algorithm>
#include <array>

#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "link/littleendian.h"
#include "model/calibrationpacket.h"
#include "model/qwdriverinterface.h"

namespace korvex::model {

namespace {

constexpr uint32_t kTouchReportSize = 8;
constexpr uint32_t kNotValidBit = 0x8000;
constexpr uint32_t kLinearizationReadSize = 300;

}  // namespace

TouchReport QWDriverInterface::readTouchReport(int kind) {
    if (kind != kRawReport && kind != kLinearizedReport) {
        return TouchReport{};
    }
    TouchReport &cached = touchReportCache_[static_cast<size_t>(kind)];
    uint8_t report[kTouchReportSize] = {};
    uint32_t size = sizeof report;
    const uint32_t code =
        kind == kRawReport ? link::IOCTL_READ_TOUCH_RAW : link::IOCTL_READ_TOUCH_LINEARIZED;
    // A request that failed leaves the zeros behind, which would read as a finger
    // lifted at (0, 0); it counts as no new report instead.
    if (driverRequest(code, report, size) != link::kLinkDone || size < kTouchReportSize) {
        cached.valid = false;
        return cached;
    }
    const uint32_t position = link::loadU32(report);
    const uint32_t state = link::loadU32(report + 4);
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
