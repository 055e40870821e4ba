#pragma once

#include <memory>
#include <string>

namespace korvex::emu {

class World;

// The X display's pointer as the emulator's sensors and pointer. Both run on their own
// thread with their own connection to the display of DISPLAY, and stop when destroyed.
class XPointer {
public:
    virtual ~XPointer() = default;

    // A pointer button held down over a display is a finger on the controller mounted on
    // that display (its screen mount and raw transform apply). The pointer is read, never
    // grabbed, so the desktop keeps working.
    static std::unique_ptr<XPointer> startInput(World &world, std::string &error);
    // A touch on a controller outside calibration mode moves the pointer and presses its
    // first button where the driver's calibration puts it, as the real driver does.
    static std::unique_ptr<XPointer> startOutput(World &world, std::string &error);
};

}  // namespace korvex::emu
