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
    mode = touchMode_;
    sound = touchSound_;
}

void QWDriverInterface::setTouchSettings(uint32_t mode, uint32_t sound) {
    replaceUnlessLeft(touchMode_, mode);
    replaceUnlessLeft(touchSound_, sound);
    touchModified_ = true;
}

void QWDriverInterface::getRightClickSettings(uint32_t &area, uint32_t &delay,
                                              bool &enabled) const {
    area = rightClickArea_;
    delay = rightClickDelay_;
    enabled = rightClickEnabled_;
}

void QWDriverInterface::setRightClickSettings(uint32_t area, uint32_t delay, bool enabled) {
    replaceUnlessLeft(rightClickArea_, area);
    replaceUnlessLeft(rightClickDelay_, delay);
    // The driver takes a zero area or delay as "off"; keeping all three consistent
    // means the page never shows an enabled right-click that the driver ignores.
    rightClickEnabled_ = area != 0 && delay != 0 && enabled;
    if (!rightClickEnabled_) {
        rightClickArea_ = 0;
        rightClickDelay_ = 0;
    }
    clickModified_ = true;
}

void QWDriverInterface::getDoubleClickSettings(int32_t &width, uint32_t &time) const {
    width = doubleClickWidth_;
    time = doubleClickTime_;
}

void QWDriverInterface::setDoubleClickSettings(uint32_t width, uint32_t time) {
    if (width != kLeaveUnchanged) {
        doubleClickWidth_ = static_cast<int32_t>(width);
    }
    replaceUnlessLeft(doubleClickTime_, time);
    clickModified_ = true;
}

void QWDriverInterface::getEdgeAcceleration(uint8_t &left, uint8_t &top, uint8_t &right,
                                            uint8_t &bottom, uint8_t *fifth) const {
    // The driver takes one byte per band.
    left = static_cast<uint8_t>(edgeAcceleration_[0]);
    top = static_cast<uint8_t>(edgeAcceleration_[1]);
    right = static_cast<uint8_t>(edgeAcceleration_[2]);
    bottom = static_cast<uint8_t>(edgeAcceleration_[3]);
    if (fifth != nullptr) {
        *fifth = static_cast<uint8_t>(edgeAcceleration_[4]);
    }
}

void QWDriverInterface::setEdgeAcceleration(uint32_t left, uint32_t top, uint32_t right,
                                            uint32_t bottom, uint32_t fifth) {
    replaceUnlessLeft(edgeAcceleration_[0], left);
    replaceUnlessLeft(edgeAcceleration_[1], top);
    replaceUnlessLeft(edgeAcceleration_[2], right);
    replaceUnlessLeft(edgeAcceleration_[3], bottom);
    replaceUnlessLeft(edgeAcceleration_[4], fifth);
    edgeModified_ = true;
}

bool QWDriverInterface::hasPendingChanges() const {
    return touchModified_ || clickModified_ || edgeModified_ || configurationModified_;
}

}  // namespace korvex::model
