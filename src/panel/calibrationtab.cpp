/*
 * Runs the page where a point set and an inset are chosen and a calibration is started. The
 * vertical slider counts against the model's list of point sets, so its position is turned into a
 * list index before use. Picking a set updates the point count, the inset's range and value, the
 * preview and the texts; picking an inset updates the label and the preview. The start button
 * hands the present choices to a calibration window, and an accepted result makes the page ask the
 * device again whether it holds a linearization.
 */
#include "panel/calibrationtab.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "calscreen/calibrationwindow.h"
#include "model/displayrecord.h"
#include "model/pointset.h"
#include "model/qwdriverinterface.h"
#include "panel/calibrationoptionwidget.h"
#include "panel/calibrationpreviewwidget.h"
#include "ui_calibration.h"

namespace korvex::panel {

namespace {

constexpr int linearizationPoints = calibrationOptionWidget::linearizationPoints;
// More points than this make a calibration in the advanced view a linearization.
constexpr int largestPlainCalibration = 5;

// The texts are marked for the translators where they are chosen.
QString translated(const char *text) {
    // The context has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup fails and the
    // source text is shown.
    return QCoreApplication::translate("Calibration", text);
}

int asInt(uint32_t value) {
    return static_cast<int>(value);
}

}  // namespace

CalibrationTab::CalibrationTab(QWidget *parent, model::QWDriverInterface *deviceModel)
    : QDialog(parent), ui_(std::make_unique<Ui::Calibration>()), deviceModel_(deviceModel) {
    // setupUi also connects the on_object_signal slots by name. Setting a slider below can
    // therefore already run its slot, and renaming a widget or slot loses the connection.
    ui_->setupUi(this);
    // The form's outer layout lives in its layout widget, which fills the page; the page keeps
    // the form's size, which gives the preview its room.
    setMinimumSize(size());
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->addWidget(ui_->layoutWidget);

    // -1 marks a set without a remembered inset; its default inset is used then.
    rememberedInsets_.fill(-1);

    // The preview must exist before the sliders are set, since their slots reach it through
    // applyInset.
    preview_ = new calibrationPreviewWidget(ui_->calibrationPreviewWidget, deviceModel_);
    preview_->setGeometry(ui_->calibrationPreviewWidget->rect());

    const bool advanced = advancedView();
    optionLabels_ = new calibrationOptionWidget(this, advanced);
    const std::vector<model::PointSet> &sets = deviceModel_->pointSets();
    for (const model::PointSet &set : sets) {
        optionLabels_->addOption(asInt(set.pointCount));
    }
    ui_->verticalLayout->addWidget(optionLabels_);

    inset_ = 0;
    pointCount_ = 4;
    preview_->setInset(0);
    ui_->insetSlider->setValue(0);
    // Called directly because a slider already at 0 emits no valueChanged, which would leave the
    // label unset.
    applyInset(0);

    // With four sets the maximum is 3, and the slider starts there, on the first set of the list.
    // An empty list gives -1, which is raised to 0.
    const int lastPosition = static_cast<int>(sets.size()) - 1;
    ui_->verticalSlider->setMaximum(std::max(lastPosition, 0));
    ui_->verticalSlider->setValue(std::max(lastPosition, 0));

    ui_->useLinearizationCheckBox->setVisible(advanced);
    ui_->useLinearizationCheckBox->setEnabled(advanced);

    if (!sets.empty()) {
        setRangeOnInsetSlider(asInt(sets.front().minimumInset), asInt(sets.front().maximumInset));
    } else {
        // Without a point set there is nothing to calibrate with.
        ui_->calibrationButton->setEnabled(false);
    }
    // setValue emits nothing when the value does not change, as can happen with a single set, so
    // the slot is run by hand to load the set's count, range and inset.
    on_verticalSlider_valueChanged(ui_->verticalSlider->value());
}

CalibrationTab::~CalibrationTab() = default;

bool CalibrationTab::advancedView() const {
    return deviceModel_->globalSettings()->advancedView;
}

// In the advanced view the point count outranks the check box: 9 points linearize even with the
// box checked, while 4 points align with it checked and calibrate without it.
model::CalibrationMode CalibrationTab::calibrationMode() const {
    if (!advancedView()) {
        return model::CalibrationMode::Calibration;
    }
    if (pointCount_ > largestPlainCalibration) {
        return model::CalibrationMode::Linearization;
    }
    if (ui_->useLinearizationCheckBox->isChecked()) {
        return model::CalibrationMode::Alignment;
    }
    return model::CalibrationMode::Calibration;
}

void CalibrationTab::on_verticalSlider_valueChanged(int value) {
    const std::vector<model::PointSet> &sets = deviceModel_->pointSets();
    // With four sets, position 3 gives index 0 and position 0 gives index 3. An empty list gives a
    // negative index, and the page keeps its state.
    const int setIndex = static_cast<int>(sets.size()) - 1 - value;
    if (setIndex < 0 || setIndex >= static_cast<int>(sets.size())) {
        return;
    }
    const model::PointSet &set = sets[static_cast<size_t>(setIndex)];
    pointCount_ = asInt(set.pointCount);
    preview_->setPointCount(pointCount_);
    // A new range can push the inset slider to another value and run its slot. That value is not
    // remembered unless insetMovedByUser_ is set.
    setRangeOnInsetSlider(asInt(set.minimumInset), asInt(set.maximumInset));

    int *memory = rememberedInset(value);
    const int insetToShow = memory != nullptr && *memory != -1 ? *memory : asInt(set.defaultInset);
    // Applied before the slider is moved, because a slider that already stands at this inset emits
    // no signal.
    applyInset(insetToShow);
    ui_->insetSlider->setValue(insetToShow);
    if (memory != nullptr && *memory == -1) {
        *memory = insetToShow;
    }

    ui_->useLinearizationCheckBox->setEnabled(pointCount_ < linearizationPoints);
    updateTexts();
}

int *CalibrationTab::rememberedInset(int sliderPosition) {
    // The table follows the sets, so with more sets than places the ones that go without a
    // memory are the largest, the least used, and the table is never written past.
    const int setIndex = static_cast<int>(deviceModel_->pointSets().size()) - 1 - sliderPosition;
    // With ten sets, position 1 gives index 8, one past the eight places; the null sends the
    // caller to the set's default inset.
    if (setIndex < 0 || setIndex >= rememberedInsetCount) {
        return nullptr;
    }
    return &rememberedInsets_[static_cast<size_t>(setIndex)];
}

void CalibrationTab::applyInset(int value) {
    // One text with the number in it, so that a translation can put the number where its
    // language wants it.
    ui_->insetLabel->setText(QCoreApplication::translate("Calibration", "Inset: %1%").arg(value));
    preview_->setInset(value);
    inset_ = value;
}

void CalibrationTab::on_insetSlider_valueChanged(int value) {
    applyInset(value);
    // The code moves this slider too, when the set changes. Only a drag may overwrite the
    // remembered inset, and the flag is cleared afterwards so that the next move by code does not
    // count as one.
    if (insetMovedByUser_) {
        if (int *memory = rememberedInset(ui_->verticalSlider->value())) {
            *memory = ui_->insetSlider->value();
        }
        insetMovedByUser_ = false;
    }
}

// While the slider is dragged with tracking on, Qt emits sliderMoved before valueChanged, so the
// flag is up in time for the slot above.
void CalibrationTab::on_insetSlider_sliderMoved(int) {
    insetMovedByUser_ = true;
}

void CalibrationTab::setRangeOnInsetSlider(int minimum, int maximum) {
    ui_->insetSlider->setRange(minimum, maximum);
}

void CalibrationTab::on_useLinearizationCheckBox_stateChanged(int state) {
    useLinearization_ = state != Qt::Unchecked;
    updateTexts();
}

void CalibrationTab::refreshLinearizationChoice() {
    QCheckBox *box = ui_->useLinearizationCheckBox;
    // hasLinearization also answers false when its driver request fails, so an unreachable
    // controller clears and disables the box just like one holding the identity table.
    if (deviceModel_->hasLinearization()) {
        box->setChecked(true);
        useLinearization_ = true;
        box->setEnabled(pointCount_ < linearizationPoints);
    } else {
        box->setChecked(false);
        box->setEnabled(false);
        useLinearization_ = false;
    }
    updateTexts();
}

void CalibrationTab::updateTexts() {
    // The marks only let the translation tools find the texts; the pointers stay untranslated
    // until translated() looks them up at the end.
    const char *button = QT_TRANSLATE_NOOP("Calibration", "Begin Calibration");
    const char *label = QT_TRANSLATE_NOOP("Calibration", "Calibration");
    // The plain view keeps the calibration texts whatever the point count, in line with
    // calibrationMode.
    if (advancedView()) {
        if (pointCount_ >= linearizationPoints) {
            button = QT_TRANSLATE_NOOP("Calibration", "Begin Linearization");
            label = QT_TRANSLATE_NOOP("Calibration", "Linearization");
        } else if (useLinearization_) {
            button = QT_TRANSLATE_NOOP("Calibration", "Begin Alignment");
            label = QT_TRANSLATE_NOOP("Calibration", "Alignment");
        }
    }
    ui_->calibrationButton->setText(translated(button));
    ui_->calibrationLabel->setText(translated(label));
}

void CalibrationTab::gotFocus() {
    const model::DisplayRecord *display =
        deviceModel_->displayRecord(deviceModel_->currentDisplay());
    // The refresh sends a driver request, so it is skipped for a display without controllers, and
    // the box stays as it was.
    if (display != nullptr && !display->controllers.empty()) {
        refreshLinearizationChoice();
    }
}

void CalibrationTab::on_calibrationButton_clicked() {
    const calscreen::CalibrationWindowSettings settings{
        deviceModel_->currentDisplay(), pointCount_, inset_, calibrationMode(), true, true};
    auto *window = new calscreen::CalibrationWindow(*deviceModel_, settings, this);
    calscreen::calibrationWidget *screen = window->screen();
    // Both members are QPointers: they turn null by themselves when the window and its screen are
    // destroyed, so the accessors do not hand out dangling pointers.
    calibrationWindow_ = window;
    calibrationScreen_ = screen;
    window->setModal(true);
    screen->setFocus();
    window->show();
    connect(screen, &calscreen::calibrationWidget::calibrationAccepted, this,
            &CalibrationTab::processCalibrationAccepted);
}

void CalibrationTab::processCalibrationAccepted() {
    emit calibrationAccepted();
    // The accepted run may have changed the controller's table, so the box is set from the device
    // and not from the page's earlier choice.
    refreshLinearizationChoice();
}

void CalibrationTab::placePreview() {
    // The preview is a child of the placeholder and is not added to a layout here, so its geometry
    // has to be copied by hand, in the placeholder's own coordinates.
    preview_->setGeometry(QRect(QPoint(0, 0), ui_->calibrationPreviewWidget->size()));
}

void CalibrationTab::paintEvent(QPaintEvent *event) {
    // The constructor placed the preview by the form's sizes; at the first paint it is fitted
    // again to the size the layout has given. Later changes come through resizeEvent.
    if (!previewPlaced_) {
        placePreview();
        previewPlaced_ = true;
    }
    QDialog::paintEvent(event);
}

void CalibrationTab::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    placePreview();
}

}  // namespace korvex::panel
