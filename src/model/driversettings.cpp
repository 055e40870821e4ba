/*
 * Holds the page's view of the driver settings: getters copy fields out of settings_, setters
 * change them and raise a modified flag. Nothing here talks to the driver; applySettings later
 * sends each group whose flag is set and clears the flags. A caller can pass kLeaveUnchanged for a
 * number it does not want to alter.
 */
#include "model/qwdriverinterface.h"
#include "model/touchsettingsword.h"

namespace korvex::model {

namespace {

void replaceUnlessLeft(uint32_t &field, uint32_t value) {
    if (value != kLeaveUnchanged) {
        field = value;
    }
}

}  // namespace

void QWDriverInterface::getTouchSettings(uint32_t &mode, uint32_t &sound) const {
    mode = settings_.touchMode;
    sound = settings_.touchSound;
}

// The flag is raised even if both arguments are kLeaveUnchanged, so the next applySettings still
// writes the touch word.
void QWDriverInterface::setTouchSettings(uint32_t mode, uint32_t sound) {
    replaceUnlessLeft(settings_.touchMode, mode);
    replaceUnlessLeft(settings_.touchSound, sound);
    settings_.touchModified = true;
}

void QWDriverInterface::getRightClickSettings(uint32_t &area, uint32_t &delay,
                                              bool &enabled) const {
    area = settings_.rightClickArea;
    delay = settings_.rightClickDelay;
    enabled = settings_.rightClickEnabled;
}

void QWDriverInterface::setRightClickSettings(uint32_t area, uint32_t delay, bool enabled) {
    replaceUnlessLeft(settings_.rightClickArea, area);
    replaceUnlessLeft(settings_.rightClickDelay, delay);
    // The driver takes a zero area or delay as "off"; keeping all three consistent
    // means the page never shows an enabled right-click that the driver ignores.
    settings_.rightClickEnabled = area != 0 && delay != 0 && enabled;
    // Area 20 with delay 0 ends as area 0, delay 0 and disabled, even if enabled was passed as
    // true. The earlier numbers are gone after that, so turning right-click on again takes both
    // values anew.
    if (!settings_.rightClickEnabled) {
        settings_.rightClickArea = 0;
        settings_.rightClickDelay = 0;
    }
    settings_.clickModified = true;
}

void QWDriverInterface::getDoubleClickSettings(int32_t &width, uint32_t &time) const {
    width = settings_.doubleClickWidth;
    time = settings_.doubleClickTime;
}

void QWDriverInterface::setDoubleClickSettings(uint32_t width, uint32_t time) {
    // The width field is signed, so it cannot go through replaceUnlessLeft, which takes a
    // reference to an unsigned one.
    if (width != kLeaveUnchanged) {
        settings_.doubleClickWidth = static_cast<int32_t>(width);
    }
    replaceUnlessLeft(settings_.doubleClickTime, time);
    // Double-click shares this flag with right-click, so a change to either makes applySettings
    // handle both.
    settings_.clickModified = true;
}

void QWDriverInterface::getEdgeAcceleration(uint8_t &left, uint8_t &top, uint8_t &right,
                                            uint8_t &bottom, uint8_t *fifth) const {
    // The driver takes one byte per band.
    left = static_cast<uint8_t>(settings_.edgeAcceleration[0]);
    top = static_cast<uint8_t>(settings_.edgeAcceleration[1]);
    right = static_cast<uint8_t>(settings_.edgeAcceleration[2]);
    bottom = static_cast<uint8_t>(settings_.edgeAcceleration[3]);
    // The fifth value is optional: a caller that has no use for it passes null.
    if (fifth != nullptr) {
        *fifth = static_cast<uint8_t>(settings_.edgeAcceleration[4]);
    }
}

// Values are kept in the order left, top, right, bottom, fifth; sendEdgeAcceleration turns them
// into the driver's order.
void QWDriverInterface::setEdgeAcceleration(uint32_t left, uint32_t top, uint32_t right,
                                            uint32_t bottom, uint32_t fifth) {
    replaceUnlessLeft(settings_.edgeAcceleration[0], left);
    replaceUnlessLeft(settings_.edgeAcceleration[1], top);
    replaceUnlessLeft(settings_.edgeAcceleration[2], right);
    replaceUnlessLeft(settings_.edgeAcceleration[3], bottom);
    replaceUnlessLeft(settings_.edgeAcceleration[4], fifth);
    settings_.edgeModified = true;
}

// applySettings clears these four flags, so this answers false right after it. A pending display
// assignment is tracked apart, in displayState_, and is not counted.
bool QWDriverInterface::hasPendingChanges() const {
    return settings_.touchModified || settings_.clickModified || settings_.edgeModified ||
           settings_.configurationModified;
}

}  // namespace korvex::model
