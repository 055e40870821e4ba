#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/driverarea.h"
#include "platform/system/displays.h"

namespace korvex::model {

// One monitor of the desktop and the controllers tied to it.
struct DisplayRecord {
    int32_t number = 0;  // the decimal number at the end of the device name
    platform::DisplayRect rectangle;
    DriverArea driverArea{};
    std::string deviceName;            // at most 49 characters
    int32_t orientation = 0;           // current rotation in degrees
    int32_t naturalOrientation = 0;    // 0 when wider than high, else 90
    std::vector<int32_t> controllers;  // indexes into the controller list
    bool primary = false;
};

}  // namespace korvex::model
