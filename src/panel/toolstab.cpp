/*
 * Runs the tools page, whose three activities keep separate state. A cleaning puts one controller
 * into calibration mode, counts down on a timer and ends through stopScreenCleaning(), whether
 * time runs out, the dialog's buttons are used or the page is destroyed. A configuration choice is
 * only remembered until commitConfiguration() writes it. The drawing test opens its own modal
 * window, tracked by guarded pointers that become null when the window is deleted.
 */
#include "panel/toolstab.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>
#include <string>
#include <vector>

#include "model/controllerconfigurations.h"
#include "model/qwdriverinterface.h"
#include "panel/drawingtestwidget.h"
#include "panel/testscreenrectangle.h"
#include "ui_toolstab.h"

namespace korvex::panel {

namespace {

// Texts chosen elsewhere are marked there for the translators.
QString translated(const char *text) {
    return QCoreApplication::translate("toolsTab", text);
}

const char *const kScreenCleaning = QT_TRANSLATE_NOOP("toolsTab", "Screen Cleaning");

QString fromStd(const std::string &text) {
    return QString::fromStdString(text);
}

// The cleaning button's text: the seconds left while a cleaning counts down. The count
// is part of one text, so that a translation can place it.
QString cleaningText(int secondsLeft) {
    return secondsLeft > 0
               ? QCoreApplication::translate("toolsTab", "Screen Cleaning (%1)").arg(secondsLeft)
               : translated(kScreenCleaning);
}

// The Clear button sits above the Exit button at the display's bottom-left corner.
constexpr int kClearFromBottom = 97;
// With buttons 40 high on a display of height 1080, Clear covers 983 to 1023 and Exit 1031 to
// 1071, which leaves a gap of 8 between them.
constexpr int kExitFromBottom = 49;
constexpr int kDrawingButtonLeft = 8;

}  // namespace

toolsTab::toolsTab(QWidget *parent, model::QWDriverInterface *deviceModel)
    : QDialog(parent), ui_(std::make_unique<Ui::Tools>()), deviceModel_(deviceModel) {
    // The generated setupUi() also connects the on_<object>_<signal> slots by name, so renaming
    // such a slot or its widget breaks the connection without a compile error.
    ui_->setupUi(this);
    setLayout(ui_->toolsVerticalLayout);
    // The countdown's text is the button's widest; sized for it, the button never grows.
    QPushButton *cleaning = ui_->screenCleaningButton;
    cleaning->setText(cleaningText(cleaningSeconds));
    cleaning->setMinimumWidth(cleaning->sizeHint().width());
    cleaning->setText(cleaningText(0));
    const model::GlobalSettings &settings = *deviceModel_->globalSettings();
    if (!settings.cleaningTool) {
        ui_->groupBox_3->hide();
    }
    if (!settings.controllerInformationTool) {
        ui_->groupBox_2->hide();
    }
    if (!settings.drawingTestTool) {
        ui_->groupBox->hide();
    }
    connect(&cleaningTimer, &QTimer::timeout, this, &toolsTab::screenCleaningTimeout);
    // The configuration group stays hidden until loadSettings() finds configurations valid for the
    // current controller.
    ui_->groupBox_4->hide();
}

toolsTab::~toolsTab() {
    // The body runs while the members still exist, but the device model is not owned here and must
    // outlive the page.
    stopScreenCleaning();
}

void toolsTab::loadSettings() {
    std::string description;
    uint32_t length = 0;
    deviceModel_->controllerDescription(description, length);
    ui_->controllerInfoLabel->setText(fromStd(description));
    model::ControllerConfigurations *configurations = deviceModel_->controllerConfigurations();
    if (configurations != nullptr && configurations->isValidForCurrentController()) {
        fillConfigurations(*configurations);
        // A choice not yet written stays what the list shows, so that Ok writes what is seen.
        if (pendingConfiguration >= 0 &&
            pendingConfiguration < ui_->comboBoxConfigurations->count()) {
            // Refilling has just reset the selection, so the choice is put back afterwards.
            // Setting the index in code does not emit activated(), so loading never counts as a
            // user's change.
            ui_->comboBoxConfigurations->setCurrentIndex(pendingConfiguration);
        }
    } else {
        ui_->groupBox_4->hide();
    }
}

void toolsTab::fillConfigurations(model::ControllerConfigurations &configurations) {
    ui_->groupBox_4->show();
    ui_->groupBox_4->setTitle(fromStd(configurations.configurationTitle()));
    ui_->labelConfigurationDescription->setText(fromStd(configurations.configurationDescription()));
    QComboBox *list = ui_->comboBoxConfigurations;
    list->clear();
    const std::vector<model::ConfigurationEntry> entries = configurations.configurations();
    const int32_t stored = configurations.storedConfigurationIndex();
    // A stored number the list does not hold names no configuration the page could show.
    const bool storedListed = stored >= 0 && static_cast<size_t>(stored) < entries.size();
    if (configurations.isCustom() == 0) {
        for (const model::ConfigurationEntry &entry : entries) {
            list->addItem(fromStd(entry.name));
        }
        if (stored != -1) {
            // With 5 entries, a stored 2 selects row 2, while a stored 7 clears the selection. A
            // stored -1 leaves the list as adding the items left it.
            list->setCurrentIndex(storedListed ? stored : -1);
        }
        return;
    }
    for (const model::ConfigurationEntry &entry : entries) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside a name is not
        // taken for a placeholder.
        list->addItem(entry.valueText.empty() ? fromStd(entry.name)
                                              : QStringLiteral("%1 : %2").arg(
                                                    fromStd(entry.name), fromStd(entry.valueText)));
    }
    // A custom configuration gets one more row after the entries, and that row is selected: 3
    // entries fill rows 0 to 2 and Custom is row 3. Its value is shown only if the stored entry is
    // listed and has a value text.
    if (!storedListed || entries[static_cast<size_t>(stored)].valueText.empty()) {
        list->addItem(QCoreApplication::translate("toolsTab", "Custom"));
    } else {
        list->addItem(QCoreApplication::translate("toolsTab", "Custom : %1")
                          .arg(fromStd(entries[static_cast<size_t>(stored)].customValueText)));
    }
    list->setCurrentIndex(list->count() - 1);
}

void toolsTab::on_comboBoxConfigurations_activated(int index) {
    pendingConfiguration = index;
    // The mark comes before the signal because the dialog answers settingsChanged() by asking the
    // device model for pending changes; the other way round, Apply could stay disabled.
    deviceModel_->markConfigurationChanged();
    emit settingsChanged();
}

void toolsTab::commitConfiguration() {
    model::ControllerConfigurations *configurations = deviceModel_->controllerConfigurations();
    if (pendingConfiguration != -1 && configurations != nullptr) {
        configurations->writeConfiguration(pendingConfiguration);
        fillConfigurations(*configurations);
    }
    // With the choice cleared, a second commit writes nothing, and later loads show the stored
    // configuration again.
    pendingConfiguration = -1;
}

void toolsTab::on_controllerInfoButton_clicked() {
    std::string text;
    uint32_t length = 0;
    deviceModel_->identifyController(text, length);
    ui_->controllerInfoLabel->setText(fromStd(text));
}

template <typename Work>
void toolsTab::onCleanedController(Work work) {
    const int32_t current = deviceModel_->currentController();
    if (current == cleanedController_) {
        work();
        return;
    }
    // With controller 0 being cleaned and 1 current, this selects 0, runs the work and selects 1
    // again.
    deviceModel_->selectController(cleanedController_, false, true);
    work();
    deviceModel_->selectController(current, false, true);
}

void toolsTab::on_screenCleaningButton_clicked() {
    cleaningSecondsLeft = cleaningSeconds;
    showCleaningCount();
    // A second press during a cleaning restarts the count at 15 but keeps the controller first
    // recorded, so the stop reaches the one that was paused. The sound is likewise muted on the
    // first press only, which is why cleaningActive is set after the work has run.
    if (!cleaningActive) {
        cleanedController_ = deviceModel_->currentController();
    }
    onCleanedController([this] {
        deviceModel_->enterCalibrationMode(false);
        if (!cleaningActive) {
            deviceModel_->muteTouchSound();
        }
    });
    cleaningTimer.setInterval(cleaningTickMs);
    cleaningTimer.start();
    cleaningActive = true;
}

void toolsTab::screenCleaningTimeout() {
    // The count starts at 15 and ticks come every 1000 ms, so the fifteenth tick reaches 0 and
    // ends the cleaning after about 15 seconds.
    --cleaningSecondsLeft;
    showCleaningCount();
    if (cleaningSecondsLeft <= 0) {
        stopScreenCleaning();
    }
}

void toolsTab::stopScreenCleaning() {
    // This check makes repeated calls harmless, such as Ok followed by the destructor: the sound
    // is restored once per cleaning.
    if (!cleaningActive) {
        return;
    }
    cleaningTimer.stop();
    onCleanedController([this] {
        deviceModel_->leaveCalibrationMode(false);
        deviceModel_->restoreTouchSound();
    });
    // An early stop may leave, say, 7 seconds in the counter, so the plain text is set with an
    // explicit 0.
    ui_->screenCleaningButton->setText(cleaningText(0));
    cleaningActive = false;
}

void toolsTab::showCleaningCount() {
    ui_->screenCleaningButton->setText(cleaningText(cleaningSecondsLeft));
}

void toolsTab::on_drawingTestButton_clicked() {
    const QRect display = testScreenRectangle(*deviceModel_, *this);
    auto *dialog = new QDialog(this);
    // Each test makes a new window; it goes when it is closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The canvas must exist before the buttons are added, since it becomes their parent; it fills
    // the window, so their positions are measured from the display's top-left corner.
    drawingCanvas_ = new drawingTestWidget(dialog);
    auto *layout = new QGridLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(drawingCanvas_);
    placeFullScreen(*dialog, display);
    drawingDialog_ = dialog;
    connect(addDrawingButton(QT_TRANSLATE_NOOP("toolsTab", "Clear"),
                             display.height() - kClearFromBottom),
            &QPushButton::clicked, this, &toolsTab::clearButtonClicked);
    connect(
        addDrawingButton(QT_TRANSLATE_NOOP("toolsTab", "Exit"), display.height() - kExitFromBottom),
        &QPushButton::clicked, this, &toolsTab::exitButtonClicked);
    // Modality takes effect when a window is shown, so it is set before show().
    dialog->setModal(true);
    dialog->show();
}

QPushButton *toolsTab::addDrawingButton(const char *text, int top) {
    auto *button = new QPushButton(translated(text), drawingCanvas_);
    button->setGeometry(kDrawingButtonLeft, top, drawingButtonWidth, drawingButtonHeight);
    return button;
}

void toolsTab::clearButtonClicked() {
    if (drawingCanvas_ != nullptr) {
        drawingCanvas_->clearImage();
    }
}

void toolsTab::exitButtonClicked() {
    if (drawingDialog_ != nullptr) {
        // Closing deletes the window through deleteLater(), so the Exit button outlives its own
        // click handler.
        drawingDialog_->close();
    }
}

}  // namespace korvex::panel
