#include "driver/requestcodes.h"

namespace korvex::driver {

const char *requestName(uint32_t code) {
    switch (code) {
        case ioctl::kSelectController:
            return "IOCTL_SELECT_CONTROLLER";
        case ioctl::kGetUnitNumber:
            return "IOCTL_GET_UNIT_NUMBER";
        case ioctl::kLeaveCalibrationMode:
            return "IOCTL_LEAVE_CALIBRATION_MODE";
        case ioctl::kEnterCalibrationMode:
            return "IOCTL_ENTER_CALIBRATION_MODE";
        case ioctl::kExchangeByte:
            return "IOCTL_EXCHANGE_BYTE";
        case ioctl::kGetControllerCount:
            return "IOCTL_GET_CONTROLLER_COUNT";
        case ioctl::kGetControllerList:
            return "IOCTL_GET_CONTROLLER_LIST";
        case ioctl::kGetControllerDisplay:
            return "IOCTL_GET_CONTROLLER_DISPLAY";
        case ioctl::kGetActivity:
            return "IOCTL_GET_ACTIVITY";
        case ioctl::kSetLinearization:
            return "IOCTL_SET_LINEARIZATION";
        case ioctl::kSetEdgeAcceleration:
            return "IOCTL_SET_EDGE_ACCELERATION";
        case ioctl::kSetCalibration:
            return "IOCTL_SET_CALIBRATION";
        case ioctl::kReadTouchRaw:
            return "IOCTL_READ_TOUCH_RAW";
        case ioctl::kConvertPoint:
            return "IOCTL_CONVERT_POINT";
        case ioctl::kReadTouchLinearized:
            return "IOCTL_READ_TOUCH_LINEARIZED";
        case ioctl::kGetLinearization:
            return "IOCTL_GET_LINEARIZATION";
        case ioctl::kGetDriverReady:
            return "IOCTL_GET_DRIVER_READY";
        case ioctl::kSaveLinearization:
            return "IOCTL_SAVE_LINEARIZATION";
        case ioctl::kSaveCalibration:
            return "IOCTL_SAVE_CALIBRATION";
        case ioctl::kReloadSettings:
            return "IOCTL_RELOAD_SETTINGS";
        case ioctl::kSetTouchSettings:
            return "IOCTL_SET_TOUCH_SETTINGS";
        case ioctl::kSaveTouchSettings:
            return "IOCTL_SAVE_TOUCH_SETTINGS";
        case ioctl::kGetTouchSettings:
            return "IOCTL_GET_TOUCH_SETTINGS";
        case ioctl::kSetRightClick:
            return "IOCTL_SET_RIGHT_CLICK";
        case ioctl::kGetRightClick:
            return "IOCTL_GET_RIGHT_CLICK";
        case ioctl::kSaveRightClick:
            return "IOCTL_SAVE_RIGHT_CLICK";
        case ioctl::kSetDisplayArea:
            return "IOCTL_SET_DISPLAY_AREA";
        case ioctl::kSaveDisplay:
            return "IOCTL_SAVE_DISPLAY";
        case ioctl::kSetDisplayName:
            return "IOCTL_SET_DISPLAY_NAME";
        case ioctl::kApplyDisplay:
            return "IOCTL_APPLY_DISPLAY";
        default:
            return "UNKNOWN";
    }
}

}  // namespace korvex::driver
