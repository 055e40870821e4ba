/*
 * Shows the model's touch mode and touch sound and stores the user's changes back. Each change
 * passes through store(), which updates the model and emits settingsChanged(), but is silent while
 * loadSettings() is moving the widgets. Mode and sound share one model call, so a slot that
 * changes one passes kLeaveUnchanged for the other. The sound has a basic and an advanced form, of
 * which the constructor shows one.
 */
#include "panel/touchsettings.h"

#include "model/qwdriverinterface.h"
#include "model/touchsettingsword.h"
#include "ui_touchsettings.h"

namespace korvex::panel {

namespace {

constexpr int kUnchecked = Qt::Unchecked;
constexpr int kChecked = Qt::Checked;

}  // namespace

TouchSettings::TouchSettings(QWidget *parent, model::QWDriverInterface *deviceModel)
    : QDialog(parent), ui_(std::make_unique<Ui::TouchSettings>()), deviceModel_(deviceModel) {
    ui_->setupUi(this);
    setLayout(ui_->touchSettingsVerticalLayout);
    // Exactly one form is visible and enabled: the group with the sound types in the advanced
    // view, the single check box otherwise.
    const bool advanced = deviceModel_->globalSettings()->advancedView;
    ui_->touchSettingsGroupBox->setEnabled(advanced);
    ui_->touchSettingsGroupBox->setVisible(advanced);
    ui_->basicEnableTouchSoundCheckBox->setVisible(!advanced);
    ui_->basicEnableTouchSoundCheckBox->setEnabled(!advanced);
}

TouchSettings::~TouchSettings() = default;

void TouchSettings::loadSettings() {
    loading_ = true;
    uint32_t mode = 0;
    uint32_t sound = 0;
    deviceModel_->getTouchSettings(mode, sound);
    // Any mode other than up or down is shown as normal.
    if (mode == model::kTouchModeUp) {
        ui_->touchUpButton->setChecked(true);
    } else if (mode == model::kTouchModeDown) {
        ui_->touchDownButton->setChecked(true);
    } else {
        ui_->touchNormalButton->setChecked(true);
    }
    // The sound type is set before the check boxes. When sound is off, the radio buttons keep
    // their earlier choice.
    if (sound != model::kTouchSoundOff) {
        if (sound == model::kTouchSoundLegacyBeep) {
            ui_->legacyBeepButton->setChecked(true);
        } else {
            ui_->systemSoundEventButton->setChecked(true);
        }
        // If this changes the box, its slot runs at once and enables the sound type buttons; only
        // the storing is held back by loading_.
        ui_->avancedEnableTouchSoundCheckBox->setChecked(true);
        ui_->basicEnableTouchSoundCheckBox->setChecked(true);
    } else {
        ui_->avancedEnableTouchSoundCheckBox->setChecked(false);
        ui_->basicEnableTouchSoundCheckBox->setChecked(false);
        // Needed because a box that was already unchecked emits no stateChanged, so its slot would
        // not disable the buttons.
        enableSoundTypeButtons(false);
    }
    const model::GlobalSettings &settings = *deviceModel_->globalSettings();
    // Forced values are still shown but cannot be edited. Nothing on this page enables these
    // widgets again.
    if (settings.touchModeForced) {
        ui_->groupBox->setEnabled(false);
    }
    if (settings.touchSoundForced) {
        ui_->touchSettingsGroupBox->setEnabled(false);
        ui_->basicEnableTouchSoundCheckBox->setEnabled(false);
    }
    if (settings.hideLegacyBeep) {
        ui_->legacyBeepButton->hide();
    }
    loading_ = false;
}

// Switching the sound on stores the type the radio buttons hold; switching it off stores "off" and
// leaves that type selected for the next time.
void TouchSettings::on_avancedEnableTouchSoundCheckBox_stateChanged(int state) {
    if (state == kChecked) {
        enableSoundTypeButtons(true);
        store(model::kLeaveUnchanged, chosenSoundType());
    } else if (state == kUnchecked) {
        enableSoundTypeButtons(false);
        store(model::kLeaveUnchanged, model::kTouchSoundOff);
    }
}

// clicked() comes from the user and not from setChecked(), so loading never reaches the radio
// button slots.
void TouchSettings::on_touchNormalButton_clicked() {
    store(model::kTouchModeNormal, model::kLeaveUnchanged);
}

void TouchSettings::on_touchDownButton_clicked() {
    store(model::kTouchModeDown, model::kLeaveUnchanged);
}

void TouchSettings::on_touchUpButton_clicked() {
    store(model::kTouchModeUp, model::kLeaveUnchanged);
}

void TouchSettings::on_systemSoundEventButton_clicked() {
    store(model::kLeaveUnchanged, model::kTouchSoundSystemEvent);
}

void TouchSettings::on_legacyBeepButton_clicked() {
    store(model::kLeaveUnchanged, model::kTouchSoundLegacyBeep);
}

// The radio buttons are hidden in the basic view but still hold the loaded type, so a legacy beep
// switched off and on again stays a legacy beep.
void TouchSettings::on_basicEnableTouchSoundCheckBox_stateChanged(int state) {
    store(model::kLeaveUnchanged, state == kUnchecked ? model::kTouchSoundOff : chosenSoundType());
}

void TouchSettings::store(uint32_t mode, uint32_t sound) {
    if (loading_) {
        return;
    }
    deviceModel_->setTouchSettings(mode, sound);
    emit settingsChanged();
}

void TouchSettings::enableSoundTypeButtons(bool enabled) {
    ui_->systemSoundEventButton->setEnabled(enabled);
    ui_->legacyBeepButton->setEnabled(enabled);
}

// With neither button checked, the answer is the system sound event.
uint32_t TouchSettings::chosenSoundType() const {
    return ui_->legacyBeepButton->isChecked() ? model::kTouchSoundLegacyBeep
                                              : model::kTouchSoundSystemEvent;
}

}  // namespace korvex::panel
