#include "panel/clicksettingstab.h"

#include <initializer_list>

#include "model/qwdriverinterface.h"
#include "panel/clickareaboxwidget.h"
#include "panel/clicksettingsimagewidget.h"
#include "ui_clicksettingstab.h"

namespace korvex::panel {

namespace {

constexpr int kRightClickAreaStep = 100;
constexpr int kRightClickDelayStep = 15;
constexpr int kDoubleClickAreaStep = 7;
constexpr int kDoubleClickDelayStep = 100;
constexpr float kRightClickAreaFull = 2000.0f;
constexpr float kDoubleClickAreaFull = 140.0f;

int areaPercent(int value, float fullValue) {
    // The division is done in floats because an integer one would give 0 for every value below the
    // full one. 1000 of 2000 gives 50, and 7 of 140 gives 5.
    const float fraction = static_cast<float>(value) / fullValue;
    return static_cast<int>(fraction * 100.0f);
}

void setAllEnabled(std::initializer_list<QWidget *> controls, bool enabled) {
    for (QWidget *control : controls) {
        control->setEnabled(enabled);
    }
}

// Every slider of the page starts at 0 or above.
uint32_t sliderValue(const QSlider *slider) {
    return static_cast<uint32_t>(slider->value());
}

// The slider keeps the value inside its range, so a step at either end changes nothing.
void stepSlider(QSlider *slider, int step) {
    slider->setValue(slider->value() + step);
}

}  // namespace

ClickSettingsTab::ClickSettingsTab(QWidget *parent, model::QWDriverInterface *deviceModel)
    : QDialog(parent),
      ui_(std::make_unique<Ui::ClickSettings>()),
      deviceModel_(deviceModel),
      imageWidget_(new ClickSettingsImageWidget(this)),
      rightClickAreaBox_(new clickAreaBoxWidget(this)),
      doubleClickAreaBox_(new clickAreaBoxWidget(this)) {
    // Has to run before the lines below, which use the layouts it creates. The picture and the two
    // squares already exist by then, so the slots it connects can reach them.
    ui_->setupUi(this);
    imageWidget_->setMinimumWidth(200);
    ui_->topRowHorizontalLayout->addWidget(imageWidget_);
    // Both squares' widgets are given more than 60 pixels each way, so the square for 100 percent
    // fits without being cut off.
    rightClickAreaBox_->setMinimumSize(100, 65);
    ui_->rightClickHorizontalLayout->addWidget(rightClickAreaBox_);
    doubleClickAreaBox_->setMinimumSize(150, 100);
    doubleClickAreaBox_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui_->DoubleClickHorizontalLayout->addWidget(doubleClickAreaBox_);
    ui_->DoubleClickSettingsGroupBox->setLayout(ui_->DoubleClickHorizontalLayout);
    setLayout(ui_->clickSettingsLayout);
}

// Defined here, where Ui::ClickSettings is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
ClickSettingsTab::~ClickSettingsTab() = default;

void ClickSettingsTab::loadSettings() {
    valuesLoaded = false;
    uint32_t area = 0;
    uint32_t delay = 0;
    bool enabled = false;
    deviceModel_->getRightClickSettings(area, delay, enabled);
    int32_t doubleClickArea = 0;
    uint32_t doubleClickTime = 0;
    deviceModel_->getDoubleClickSettings(doubleClickArea, doubleClickTime);
    ui_->doubleClickAreaSlider->setValue(doubleClickArea);
    ui_->doubleClickDelaySlider->setValue(static_cast<int>(doubleClickTime));
    if (enabled) {
        ui_->rightClickCheckBox->setChecked(true);
        ui_->rightClickDelaySlider->setValue(static_cast<int>(delay));
        ui_->rightClickAreaSlider->setValue(static_cast<int>(area));
        enableRightClickControls(true);
    } else {
        ui_->rightClickCheckBox->setChecked(false);
        disableRightClick();
    }
    const model::GlobalSettings &settings = *deviceModel_->globalSettings();
    if (settings.rightClickForced) {
        enableRightClickControls(false);
        ui_->rightClickCheckBox->setEnabled(false);
    }
    if (settings.doubleClickAreaForced) {
        disableDoubleClickControls();
    }
    // A slider already at the loaded value says nothing, and the box would keep its first look.
    rightClickAreaBox_->setAreaPercent(
        areaPercent(ui_->rightClickAreaSlider->value(), kRightClickAreaFull));
    doubleClickAreaBox_->setAreaPercent(
        areaPercent(ui_->doubleClickAreaSlider->value(), kDoubleClickAreaFull));
    valuesLoaded = true;
}

void ClickSettingsTab::on_doubleClickAreaSlider_valueChanged(int value) {
    // The square is updated before storeDoubleClick looks at valuesLoaded, so it follows the
    // slider during loading too.
    doubleClickAreaBox_->setAreaPercent(areaPercent(value, kDoubleClickAreaFull));
    storeDoubleClick();
}

void ClickSettingsTab::on_doubleClickAreaDecreaseButton_clicked() {
    // Moving the slider raises valueChanged, and the slot for that redraws and stores. One step of
    // 7 is 5 percent of the full 140.
    stepSlider(ui_->doubleClickAreaSlider, -kDoubleClickAreaStep);
}

void ClickSettingsTab::on_doubleClickAreaIncreaseButton_clicked() {
    stepSlider(ui_->doubleClickAreaSlider, kDoubleClickAreaStep);
}

void ClickSettingsTab::on_rightClickAreaSlider_valueChanged(int value) {
    rightClickAreaBox_->setAreaPercent(areaPercent(value, kRightClickAreaFull));
    storeRightClick();
}

void ClickSettingsTab::on_rightClickAreaDecreaseButton_clicked() {
    stepSlider(ui_->rightClickAreaSlider, -kRightClickAreaStep);
}

void ClickSettingsTab::on_rightClickAreaIncreaseButton_clicked() {
    stepSlider(ui_->rightClickAreaSlider, kRightClickAreaStep);
}

void ClickSettingsTab::on_rightClickDelayDecreaseButton_clicked() {
    stepSlider(ui_->rightClickDelaySlider, -kRightClickDelayStep);
}

void ClickSettingsTab::on_rightClickDelayIncreaseButton_clicked() {
    stepSlider(ui_->rightClickDelaySlider, kRightClickDelayStep);
}

void ClickSettingsTab::on_doubleClickDelayDecreaseButton_clicked() {
    stepSlider(ui_->doubleClickDelaySlider, -kDoubleClickDelayStep);
}

void ClickSettingsTab::on_doubleClickDelayIncreaseButton_clicked() {
    stepSlider(ui_->doubleClickDelaySlider, kDoubleClickDelayStep);
}

void ClickSettingsTab::on_rightClickCheckBox_stateChanged(int state) {
    if (!valuesLoaded) {
        return;
    }
    if (state == Qt::Unchecked) {
        // Sent first, while the sliders still hold their values. From 1000 and 150 the model gets
        // (1000, 150, off); then disableRightClick moves the sliders, whose slots send (0, 150,
        // on) and (0, 0, on), and the zero makes the model treat these as disabled.
        sendSlidersAsRightClick(false);
        disableRightClick();
        return;
    }
    enableRightClickControls(true);
    // From sliders at 0, this sends (1000, 0, on) through the slot, which still counts as
    // disabled, and the delay line then sends (1000, 150, on). The last send does not depend on
    // either slider having moved, since setValue raises no signal for an unchanged value.
    ui_->rightClickAreaSlider->setValue(rightClickAreaOnEnable);
    ui_->rightClickDelaySlider->setValue(rightClickDelayOnEnable);
    sendSlidersAsRightClick(true);
}

void ClickSettingsTab::on_doubleClickDelaySlider_valueChanged(int) {
    storeDoubleClick();
}

void ClickSettingsTab::on_rightClickDelaySlider_valueChanged(int) {
    storeRightClick();
}

void ClickSettingsTab::enableRightClickControls(bool enabled) {
    setAllEnabled({ui_->rightClickAreaSlider, ui_->rightClickDelaySlider,
                   ui_->rightClickAreaDecreaseButton, ui_->rightClickAreaIncreaseButton,
                   ui_->rightClickDelayDecreaseButton, ui_->rightClickDelayIncreaseButton},
                  enabled);
}

void ClickSettingsTab::disableRightClick() {
    // Disabling a slider blocks only the user; the setValue calls below still work and still raise
    // valueChanged.
    enableRightClickControls(false);
    ui_->rightClickAreaSlider->setValue(0);
    ui_->rightClickDelaySlider->setValue(0);
}

void ClickSettingsTab::disableDoubleClickControls() {
    setAllEnabled({ui_->doubleClickAreaSlider, ui_->doubleClickDelaySlider,
                   ui_->doubleClickAreaDecreaseButton, ui_->doubleClickAreaIncreaseButton,
                   ui_->doubleClickDelayDecreaseButton, ui_->doubleClickDelayIncreaseButton},
                  false);
}

void ClickSettingsTab::storeRightClick() {
    if (!valuesLoaded) {
        return;
    }
    sendSlidersAsRightClick(true);
    emit settingsChanged();
}

// Emits nothing itself, unlike the two store methods. When the check box changes, settingsChanged
// comes from the slider slots.
void ClickSettingsTab::sendSlidersAsRightClick(bool enabled) {
    deviceModel_->setRightClickSettings(sliderValue(ui_->rightClickAreaSlider),
                                        sliderValue(ui_->rightClickDelaySlider), enabled);
}

void ClickSettingsTab::storeDoubleClick() {
    if (!valuesLoaded) {
        return;
    }
    deviceModel_->setDoubleClickSettings(sliderValue(ui_->doubleClickAreaSlider),
                                         sliderValue(ui_->doubleClickDelaySlider));
    emit settingsChanged();
}

}  // namespace korvex::panel
