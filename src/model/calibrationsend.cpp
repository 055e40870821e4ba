#include <algorithm>
#include <array>
#include <vector>

#include "link/driverbuffers.h"
#include "link/ioctlcodes.h"
#include "model/calibrationkind.h"
#include "model/calibrationpacket.h"
#include "model/controllerrecord.h"
#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "model/qwregistry.h"
#include "platform/hive/registryoperation.h"

namespace korvex::model {

namespace {

constexpr size_t kCornerCount = 4;

bool isCorner(int32_t code) {
    const uint8_t location = static_cast<uint8_t>(code);
    return location == 0x11 || location == 0xF1 || location == 0xFF || location == 0x1F;
}

}  // namespace

void QWDriverInterface::sendCalibration(CalibrationMode mode, uint32_t pointCount,
                                        PointRecord *records) {
    const platform::RegistryOperation hiveOperation;
    // A count the packet cannot carry would be cut short or wrap its count byte,
    // and the driver would apply points the user never touched.
    // A mode converted from a number outside the enum is refused as well.
    if (mode < CalibrationMode::Calibration || mode > CalibrationMode::Alignment ||
        pointCount > static_cast<uint32_t>(std::min(kMaxPacketPoints, kMaxPointRecords)) ||
        (records == nullptr && pointCount > 0)) {
        return;
    }
    const auto send = [this](uint32_t code, const std::vector<uint8_t> &packet) {
        std::array<uint8_t, kCalibrationRequestSize> request = calibrationRequest(packet);
        uint32_t size = static_cast<uint32_t>(request.size());
        driverRequest(code, request.data(), size);
    };

    const std::vector<uint8_t> allPoints =
        buildCalibrationPacket(records, static_cast<int>(pointCount));
    std::vector<uint8_t> calibration;
    if (mode == CalibrationMode::Linearization) {
        send(link::IOCTL_SET_LINEARIZATION, allPoints);
        calibration_.linearizationSent = true;
        std::vector<PointRecord> corners;
        for (uint32_t i = 0; i < pointCount && corners.size() < kCornerCount; ++i) {
            if (!isCorner(records[i].code)) {
                continue;
            }
            // Without a current controller the request is not sent and the buffer
            // keeps the raw values, which then serve as the corner point.
            link::PointBuffer point(static_cast<uint32_t>(records[i].x),
                                    static_cast<uint32_t>(records[i].y));
            uint32_t size = point.kSize;
            driverRequest(link::IOCTL_CONVERT_POINT, point.data(), size);
            PointRecord corner;
            corner.x = static_cast<int32_t>(point.x());
            corner.y = static_cast<int32_t>(point.y());
            corner.code = records[i].code;
            corners.push_back(corner);
        }
        // A set without all four corners leaves the driver's calibration alone:
        // there is nothing sound to fill the missing corners with.
        if (corners.size() < kCornerCount) {
            return;
        }
        calibration = buildCalibrationPacket(corners.data(), static_cast<int>(kCornerCount));
    } else {
        if (mode == CalibrationMode::Calibration) {
            send(link::IOCTL_SET_LINEARIZATION, defaultLinearizationTable());
            calibration_.linearizationSent = true;
        }
        calibration = allPoints;
    }
    send(link::IOCTL_SET_CALIBRATION, calibration);
    calibration_.calibrationSent = true;

    const ControllerRecord *controller = currentControllerRecord();
    if (controller == nullptr) {
        return;
    }
    const DisplayRecord *display = displayRecord(currentDisplay());
    const uint32_t orientation =
        display != nullptr ? static_cast<uint32_t>(display->orientation) : 0;
    registry_->WriteDWORDValue(controller->parametersKey, "BaseOrientation", orientation, true);
    registry_->WriteBinaryValue(controller->parametersKey, "NAlignDataBase", calibration.data(),
                                static_cast<uint32_t>(calibration.size()));
}

void QWDriverInterface::saveCalibration() {
    beginCommunication();
    uint32_t size = 0;
    if (calibration_.linearizationSent) {
        driverRequest(link::IOCTL_SAVE_LINEARIZATION, nullptr, size);
        calibration_.linearizationSent = false;
    }
    if (calibration_.calibrationSent) {
        driverRequest(link::IOCTL_SAVE_CALIBRATION, nullptr, size);
        calibration_.calibrationSent = false;
    }
    endCommunication();
}

void QWDriverInterface::discardCalibration() {
    beginCommunication();
    uint32_t size = 0;
    driverRequest(link::IOCTL_RELOAD_SETTINGS, nullptr, size);
    endCommunication();
}

}  // namespace korvex::model
