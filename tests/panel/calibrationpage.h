#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/qwdriverinterface.h"
#include "panel/calibrationtab.h"
#include "screenmodel.h"

namespace korvex::test {

// The Calibration page over the world's device model, with the form's controls at hand.
struct CalibrationPage {
    explicit CalibrationPage(ScreenModel &world, bool advanced) {
        world.model().globalSettings()->advancedView = advanced;
        tab = std::make_unique<panel::CalibrationTab>(nullptr, &world.model());
        slider = tab->findChild<QSlider *>("verticalSlider");
        inset = tab->findChild<QSlider *>("insetSlider");
        box = tab->findChild<QCheckBox *>("useLinearizationCheckBox");
        button = tab->findChild<QPushButton *>("calibrationButton");
        label = tab->findChild<QLabel *>("calibrationLabel");
        insetLabel = tab->findChild<QLabel *>("insetLabel");
    }

    // What a drag of the inset slider's handle does.
    void dragInsetTo(int value) const {
        inset->setSliderDown(true);
        inset->setSliderPosition(value);
        inset->setSliderDown(false);
    }

    std::unique_ptr<panel::CalibrationTab> tab;
    QSlider *slider;
    QSlider *inset;
    QCheckBox *box;
    QPushButton *button;
    QLabel *label;
    QLabel *insetLabel;
};

// A configuration file that adds point sets of these counts (targets along the top rows), each
// with this default inset and insets from 1 to 15.
std::vector<uint8_t> pointSetConfiguration(const std::vector<uint32_t> &counts, uint32_t inset);

}  // namespace korvex::test
