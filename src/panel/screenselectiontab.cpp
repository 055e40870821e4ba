/*
 * Turns the choice of a display into a current controller in the device model. The picture widget
 * reports a choice by signal, and the page then takes the display's only controller, asks for a
 * touch when there are several, or reports that there are none. Making a controller current also
 * checks its stored configuration and may ask whether to bring it back. These prompts are modal
 * and run nested event loops, so the signal that tells the outside about the selection comes only
 * after they close. The picture's expired countdown starts a calibration from here as well.
 */
#include "panel/screenselectiontab.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <algorithm>

#include "model/controllerconfigurations.h"
#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "panel/brandingresources.h"
#include "panel/calibrationtab.h"
#include "panel/communicationdialog.h"
#include "panel/modifiedfrequency.h"
#include "panel/multiplecontrollerdialog.h"
#include "panel/screenselectionwidget.h"
#include "platform/system/displays.h"
#include "ui_screenselection.h"

namespace korvex::panel {

namespace {

constexpr QSize pictureMinimum(410, 202);

// Builds the instruction text with the display's data. The arg() calls bind to the coordinates
// literal alone, so a percent sign in the device name is never taken for a placeholder. Right and
// bottom are printed as held, one past the last pixel: a 1920 by 1080 display at the origin reads
// (0, 0) - (1920, 1080).
QString displayInformation(const model::DisplayRecord &display) {
    const platform::DisplayRect &rectangle = display.rectangle;
    QString text = QStringLiteral("Instructions:\n") +
                   "1. Select the monitor to calibrate\n(use the number keys or the mouse)\n" +
                   "2. Switch to \"Calibration\" Tab\n" + "3. Click calibration target\n" +
                   "Monitor: " + QString::fromStdString(display.deviceName) + "\n" +
                   "----------------------\n" +
                   QStringLiteral("Coordinates: (%1, %2) - (%3, %4)\n")
                       .arg(rectangle.left)
                       .arg(rectangle.top)
                       .arg(rectangle.right)
                       .arg(rectangle.bottom);
    if (display.primary) {
        text += QStringLiteral("Primary Monitor");
    }
    return text;
}

}  // namespace

ScreenSelectionTab::ScreenSelectionTab(QWidget *parent, model::QWDriverInterface *deviceModel,
                                       const BrandingResources *branding)
    : QDialog(parent), ui_(std::make_unique<Ui::ScreenSelection>()), deviceModel_(deviceModel) {
    ui_->setupUi(this);
    // The form places its layout widget by hand; a page layout lets it fill the tab, so the
    // picture grows with the dialog instead of being clipped by it.
    setMinimumSize(size());
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->addWidget(ui_->gridLayoutWidget);
    picture_ = new ScreenSelectionWidget(ui_->gridLayoutWidget, deviceModel_);
    picture_->setMinimumSize(pictureMinimum);
    picture_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui_->gridLayout->addWidget(picture_, 1, 0, 1, 2);
    connect(picture_, &ScreenSelectionWidget::displaySet, this,
            &ScreenSelectionTab::processDisplaySet);
    connect(picture_, &ScreenSelectionWidget::displaySetVisuallyOnly, this,
            &ScreenSelectionTab::processDisplaySetVisuallyOnly);
    connect(picture_, &ScreenSelectionWidget::autoCalTimeoutSignal, this,
            &ScreenSelectionTab::autoCalibrate);
    keepInformationHeight();
    QPixmap logo;
    // Without branding, or when it has no logo to give, the label keeps what the form put there.
    if (branding != nullptr && branding->logo(logo)) {
        ui_->label_3->setPixmap(logo);
    }
}

// Defined here because the unique_ptr needs the complete Ui::ScreenSelection to delete it, and the
// header only declares that type.
ScreenSelectionTab::~ScreenSelectionTab() = default;

void ScreenSelectionTab::keepInformationHeight() {
    // A display's information runs a line longer than the sample text the page starts with;
    // room for it from the start keeps the picture below from jumping at the first selection.
    QLabel *label = ui_->selectionInformationLabel;
    // A made-up record that yields a long text: six characters for each coordinate, plus the line
    // that only a primary display gets.
    model::DisplayRecord widest;
    widest.deviceName = "\\\\.\\DISPLAY9";
    widest.rectangle = {-32768, -32768, -32768, -32768};
    widest.primary = true;
    const QRect needed = label->fontMetrics().boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop,
                                                           displayInformation(widest));
    label->setMinimumHeight(std::max(label->sizeHint().height(), needed.height()));
}

// Goes through the picture so that its selection frame moves too; the picture's displaySet signal
// then leads back into processDisplaySet().
void ScreenSelectionTab::selectDisplayIndex(int index) {
    qDebug() << "ScreenSelectionTab::selectDisplayIndex()" << index;
    picture_->selectDisplay(index);
}

void ScreenSelectionTab::gotFocus() {
    qDebug() << "ScreenSelectionTab::gotFocus()";
}

void ScreenSelectionTab::stopAutoCalibration() {
    picture_->stopAutoCalibration();
}

// An index without a record leaves the previous text standing.
void ScreenSelectionTab::showDisplayInformation(int index) {
    if (const model::DisplayRecord *display = deviceModel_->displayRecord(index)) {
        ui_->selectionInformationLabel->setText(displayInformation(*display));
    }
}

// The controller has to be current before checkConfiguration(), which asks about the current
// controller. The signal comes last, so its receivers run after any question about the
// configuration has been answered.
void ScreenSelectionTab::selectControllerOfDisplay(int controllerIndex) {
    deviceModel_->selectController(controllerIndex, true, true);
    checkConfiguration();
    emit displayWithControllersSelected();
}

void ScreenSelectionTab::processDisplaySet(int displayNum) {
    showDisplayInformation(displayNum);
    const model::DisplayRecord *display = deviceModel_->displayRecord(displayNum);
    if (display == nullptr) {
        return;
    }
    // Set before any prompt opens, because checkConfiguration() places its question on the model's
    // current display.
    deviceModel_->setCurrentDisplay(displayNum);
    const size_t controllers = display->controllers.size();
    if (controllers > 1) {
        multipleControllerDialog prompt(this);
        prompt.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        const platform::DisplayRect &rectangle = display->rectangle;
        prompt.setGeometry(rectangle.left, rectangle.top, rectangle.right - rectangle.left,
                           rectangle.bottom - rectangle.top);
        prompt.setModal(true);
        // Read before exec(), so the fallback does not depend on the record after the nested event
        // loop has run.
        const int32_t first = display->controllers.front();
        prompt.exec();
        uint32_t activity = 0;
        int32_t best = deviceModel_->bestControllerOfDisplay(displayNum, activity);
        // Closed without a touch, no controller stands out: the display's own first one is
        // meant, never a controller of another display.
        if (activity == 0) {
            best = first;
        }
        qDebug() << "ScreenSelectionTab::processDisplaySet:" << best
                 << "index detected from multi-controller dialog";
        selectControllerOfDisplay(best);
    } else if (controllers == 1) {
        const int32_t only = display->controllers.front();
        qDebug("Setting last touched controller index %d as active", only);
        selectControllerOfDisplay(only);
    } else {
        emit displayWithoutControllersSelected();
    }
}

// Follows an assignment by double click: text and current display are updated, but no controller
// is selected here, no touch is asked for and no configuration is checked.
void ScreenSelectionTab::processDisplaySetVisuallyOnly(int currentDisplayIndex) {
    showDisplayInformation(currentDisplayIndex);
    deviceModel_->setCurrentDisplay(currentDisplayIndex);
    emit displayWithControllersSelected();
}

// Asks about reverting only when the current controller has a valid, custom configuration and a
// stored one to return to; an index of -1 means there is none.
void ScreenSelectionTab::checkConfiguration() {
    model::ControllerConfigurations *configurations = deviceModel_->controllerConfigurations();
    if (configurations == nullptr || !configurations->isValidForCurrentController() ||
        configurations->isCustom() == 0 || configurations->storedConfigurationIndex() == -1) {
        return;
    }
    // Timers keep firing inside the prompt's event loop, so a running countdown could start a
    // calibration behind the question. Its state is remembered first, because resuming regardless
    // would restart a countdown that the user had already stopped.
    const bool countdownWasRunning = picture_->isAutoCalibrationRunning();
    picture_->stopAutoCalibration();
    {
        ModifiedFrequency prompt(this, configurations->revertTimeout());
        prompt.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        prompt.setModal(true);
        // At start-up no panel is shown yet to centre on; the question concerns the display
        // just chosen, wherever the panel is.
        if (const model::DisplayRecord *display =
                deviceModel_->displayRecord(deviceModel_->currentDisplay())) {
            const platform::DisplayRect &rectangle = display->rectangle;
            prompt.move(centredCorner(rectangle.left, rectangle.top, rectangle.right,
                                      rectangle.bottom, prompt.size()));
        }
        connect(&prompt, &ModifiedFrequency::revertToCurrentConfiguration, this,
                &ScreenSelectionTab::revertToCurrentConfiguration);
        // The prompt emits its revert signal before it closes, so the configuration has been
        // written by the time exec() returns and the countdown goes on.
        prompt.exec();
    }
    if (countdownWasRunning) {
        picture_->resumeAutoCalibration();
    }
}

void ScreenSelectionTab::revertToCurrentConfiguration() {
    qDebug() << "ScreenSelectionTab::revertToCurrentConfiguration";
    if (model::ControllerConfigurations *configurations =
            deviceModel_->controllerConfigurations()) {
        configurations->writeConfiguration(configurations->storedConfigurationIndex());
    }
}

// The new calibration page is a child of this one, which keeps it alive after this function
// returns.
void ScreenSelectionTab::autoCalibrate() {
    auto *calibration = new CalibrationTab(this, deviceModel_);
    // A plain child, not a window of its own: the calibration window's parent window is then
    // the control panel, which takes the focus back when the calibration closes, instead of
    // an invisible dialog that would keep every key from the panel.
    calibration->setWindowFlags(Qt::Widget);
    calibration->hide();
    // Calls the button's slot directly, as if the user had pressed it on the hidden page.
    calibration->on_calibrationButton_clicked();
}

// Compares the digit with the display's number, not with its index: key 2 selects the display
// numbered 2 even if it is first in the list. A digit that no display carries returns false and
// leaves the countdown running.
bool ScreenSelectionTab::selectDisplayByKey(int key) {
    if (key < Qt::Key_0 || key > Qt::Key_8) {
        return false;
    }
    const int digit = key - Qt::Key_0;
    for (int32_t index = 0; index < deviceModel_->displayCount(); ++index) {
        if (deviceModel_->displayRecord(index)->number == digit) {
            // Stopped before the selection, which may open prompts and return late;
            // checkConfiguration() then finds no running countdown and does not resume it.
            picture_->stopAutoCalibration();
            qDebug() << "ScreenSelectionTab::selectDisplayIndex(): begin";
            picture_->selectDisplay(index);
            return true;
        }
    }
    return false;
}

// QDialog's own handler is deliberately not called, since it would let Escape hide this page
// inside its tab.
void ScreenSelectionTab::keyPressEvent(QKeyEvent *event) {
    selectDisplayByKey(event->key());
    // The dialog sees every key too, so Escape still closes the control panel.
    event->ignore();
}

}  // namespace korvex::panel
