#pragma once

#include <cstdint>
#include <string>

namespace korvex::model {

inline constexpr uint32_t kSerialController = 0;
inline constexpr uint32_t kUsbController = 1;

// One controller of the two drivers' lists, copied by value.
struct ControllerRecord {
    uint32_t kind = kSerialController;
    uint32_t driverIndex = 0;  // position in the driver's list, from 1
    uint32_t controllerId = 0;
    // Names the display the driver ties the controller to; at most 99 characters.
    std::string displayText;
    // Registry path of the controller's driver parameters; at most 199 characters.
    std::string parametersKey;
    bool assigned = false;
};

}  // namespace korvex::model
