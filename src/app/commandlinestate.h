#pragma once

namespace korvex::app {

// What the options of one run asked for, before any window opens.
struct CommandLineState {
    bool calibrationRequested = false;
    int pointCount = -1;
    bool insetGiven = false;
    int inset = -1;
    bool displayFound = false;
    int displayIndex = -1;  // index into the device model's display list
    bool alignmentRequested = false;
    bool linearizationRequested = false;
    bool runControlPanel = true;
};

}  // namespace korvex::app
