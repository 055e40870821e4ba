/*
 * Draws the desktop's displays scaled into the widget and turns mouse input into selections. The
 * display rectangles are read at construction, and a resize maps them to the widget rectangles
 * that painting and hit testing share. A release on a display only starts a short timer, which
 * leaves time for a double click to open the assignment prompt. While that prompt is open, a
 * selection reaches the device model but is not announced by displaySet. A second timer counts
 * down to the automatic calibration until it is stopped.
 */
#include "panel/screenselectionwidget.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>
#include <memory>

#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "panel/selectcontroller.h"
#include "platform/system/displays.h"

namespace korvex::panel {

namespace {

constexpr int countdownInterval = 1000;
constexpr int selectionDelay = 150;
// The top-left corner of a display sits this far in, its bottom-right corner a little less,
// so neighbouring displays are drawn apart.
constexpr int cornerOffset = 30;
constexpr int farCornerOffset = 20;
// Taken off the widget's size before scaling, to leave room for the offsets: the far edge of the
// desktop lands at most at width - 50 + 20, which is 30 pixels inside the border.
constexpr int margins = 50;

}  // namespace

ScreenSelectionWidget::ScreenSelectionWidget(QWidget *parent, model::QWDriverInterface *deviceModel)
    : QWidget(parent), deviceModel_(deviceModel) {
    buildMonitorList();
    countdown_ = static_cast<int>(deviceModel_->globalSettings()->calibrationTimeIn);
    formatCountdownText();
    connect(&countdownTimer_, &QTimer::timeout, this, &ScreenSelectionWidget::autoCalQTimerTimeout);
    // One release leads to one selection, and starting the timer again replaces a selection that
    // is still waiting.
    selectionTimer_.setSingleShot(true);
    // Qt's default coarse timers may be off by about 5 percent, which could end the wait just
    // inside the double-click time.
    selectionTimer_.setTimerType(Qt::PreciseTimer);
    connect(&selectionTimer_, &QTimer::timeout, this,
            &ScreenSelectionWidget::selectDisplayTimerElapsed);
    countdownTimer_.start(countdownInterval);
    if (deviceModel_->displayCount() > 1) {
        setToolTip(QCoreApplication::translate("ScreenSelectionWidget",
                                               "Double-click display to associate controller"));
    }
}

ScreenSelectionWidget::~ScreenSelectionWidget() = default;

// Entries are added in the model's order, so a position in monitors_ is also the model's display
// index; hit testing, painting and selection rely on that.
void ScreenSelectionWidget::buildMonitorList() {
    deviceModel_->refreshLists();
    for (int32_t index = 0; index < deviceModel_->displayCount(); ++index) {
        const model::DisplayRecord *display = deviceModel_->displayRecord(index);
        const platform::DisplayRect &rectangle = display->rectangle;
        MonitorEntry entry;
        entry.number = display->number;
        entry.desktopRectangle =
            QRect(rectangle.left, rectangle.top, rectangle.right - rectangle.left,
                  rectangle.bottom - rectangle.top);
        // The bounds become the union of all displays: (0, 0) - (1920, 1080) and (-1280, 0) - (0,
        // 1024) give left -1280, top 0, right 1920 and bottom 1080.
        desktopLeft_ = std::min(desktopLeft_, rectangle.left);
        desktopTop_ = std::min(desktopTop_, rectangle.top);
        desktopRight_ = std::max(desktopRight_, rectangle.right);
        desktopBottom_ = std::max(desktopBottom_, rectangle.bottom);
        monitors_.push_back(entry);
    }
}

// Shifts a negative desktop origin to zero, then scales each axis by itself, so proportions may
// change. On a desktop from -1280 to 1920 and a widget 450 wide, x = 0 becomes 1280 / 3200 * 400 =
// 160, plus the offset.
QPoint ScreenSelectionWidget::mapToWidget(QPoint desktopPoint, int offset) const {
    const int x = desktopPoint.x() - (desktopLeft_ < 0 ? desktopLeft_ : 0);
    const int y = desktopPoint.y() - (desktopTop_ < 0 ? desktopTop_ : 0);
    const int desktopWidth = desktopRight_ - desktopLeft_;
    const int desktopHeight = desktopBottom_ - desktopTop_;
    // With no area to scale by, the divisions below would be by zero.
    if (desktopWidth <= 0 || desktopHeight <= 0) {
        return {offset, offset};
    }
    const float fx = static_cast<float>(x) / static_cast<float>(desktopWidth);
    const float fy = static_cast<float>(y) / static_cast<float>(desktopHeight);
    return {static_cast<int>(fx * static_cast<float>(width() - margins)) + offset,
            static_cast<int>(fy * static_cast<float>(height() - margins)) + offset};
}

// Maps the first and the last pixel of each display with different offsets. In the example of a
// 450 wide widget, the display from -1280 to 0 ends at 178 and the one from 0 starts at 190, which
// leaves the gap between them.
void ScreenSelectionWidget::layoutMonitors() {
    for (MonitorEntry &entry : monitors_) {
        const QRect &desktop = entry.desktopRectangle;
        const QPoint first = mapToWidget(desktop.topLeft(), cornerOffset);
        const QPoint second = mapToWidget(
            QPoint(desktop.left() + desktop.width() - 1, desktop.top() + desktop.height() - 1),
            farCornerOffset);
        entry.widgetRectangle = QRect(first, second - QPoint(1, 1));
    }
}

// The widget rectangles are null until the first resize event, which Qt delivers before the widget
// is first shown.
void ScreenSelectionWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutMonitors();
}

void ScreenSelectionWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(QColor(Qt::gray));
    painter.setBrush(QColor(0x80, 0x80, 0x80));
    painter.drawRect(rect());

    painter.setPen(Qt::black);
    painter.setFont(QFont(QStringLiteral("Arial"), 8));
    painter.drawText(rect(), Qt::AlignRight | Qt::AlignBottom,
                     QCoreApplication::translate("ScreenSelectionWidget",
                                                 "Copyright (c) Orvent. All rights reserved."));
    if (countdownRunning_) {
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignBottom, countdownText_);
    }

    const QFont numberFont(QStringLiteral("Arial"), 36);
    for (size_t index = 0; index < monitors_.size(); ++index) {
        const QRect &area = monitors_[index].widgetRectangle;
        // The frame is drawn before the display's own rectangle, whose fill then covers the part
        // of the thick line that reaches inside. Since selected_ starts at 0, the first display is
        // framed before anything is chosen.
        if (static_cast<int>(index) == selected_) {
            painter.setPen(QPen(Qt::black, 4));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(
                QRect(area.topLeft() - QPoint(2, 2), area.bottomRight() + QPoint(3, 3)));
        }
        painter.setPen(monitorPen_);
        painter.setBrush(monitorBrush_);
        painter.drawRect(area);
        painter.setFont(numberFont);
        painter.drawText(area, Qt::AlignCenter, QString::number(monitors_[index].number));
        painter.setFont(QFont(QStringLiteral("Arial"), 8));
    }
}

void ScreenSelectionWidget::formatCountdownText() {
    // The format is translated, not the formatted text: no translation could hold every
    // count.
    countdownText_ =
        QCoreApplication::translate("ScreenSelectionWidget", "Auto Cal: %1").arg(countdown_);
}

void ScreenSelectionWidget::autoCalQTimerTimeout() {
    --countdown_;
    if (countdown_ == 0) {
        // Flag and timer are settled before the signal, because its receiver starts the
        // calibration within the emit and must not meet a countdown that still runs.
        countdownRunning_ = false;
        countdownTimer_.stop();
        emit autoCalTimeoutSignal();
    }
    formatCountdownText();
    update();
}

void ScreenSelectionWidget::stopAutoCalibration() {
    countdownRunning_ = false;
    countdownTimer_.stop();
    update();
}

// Goes on from the count at which it was stopped, with the interrupted second starting over in
// full.
void ScreenSelectionWidget::resumeAutoCalibration() {
    countdownRunning_ = true;
    countdownTimer_.start(countdownInterval);
    update();
}

// The frame index and the model are updated first, so receivers of displaySet see the new display.
// They may open modal prompts, in which case repaint() waits until those close.
void ScreenSelectionWidget::emitSelection(int index) {
    selected_ = index;
    deviceModel_->setCurrentDisplay(index);
    if (assignmentPrompt_ == nullptr) {
        emit displaySet(index);
        repaint();
    }
}

void ScreenSelectionWidget::selectDisplay(int index) {
    emitSelection(index);
}

void ScreenSelectionWidget::selectDisplayTimerElapsed() {
    emitSelection(pending_);
}

int ScreenSelectionWidget::monitorAt(QPoint position) const {
    for (size_t index = 0; index < monitors_.size(); ++index) {
        if (monitors_[index].widgetRectangle.contains(position)) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// A double click arrives as press, release, double click, release, so its first release starts the
// timer that mouseDoubleClickEvent() then finds waiting.
void ScreenSelectionWidget::mouseReleaseEvent(QMouseEvent *event) {
    releasePosition_ = event->position().toPoint();
    const int index = monitorAt(releasePosition_);
    if (index < 0) {
        return;
    }
    pending_ = index;
    if (assignmentPrompt_ == nullptr) {
        selectionTimer_.start(selectionDelayFor(index));
        stopAutoCalibration();
    }
}

int ScreenSelectionWidget::selectionDelayFor(int index) const {
    // Selecting a display with several controllers covers it with a full-screen prompt. Opened
    // within the double-click time, the prompt would take the second click of a double click,
    // and the assignment by touch that the double click asks for would never come.
    const model::DisplayRecord *display = deviceModel_->displayRecord(index);
    if (deviceModel_->displayCount() > 1 && display != nullptr && display->controllers.size() > 1) {
        // With a double-click time of 500 ms the wait is 500; with 100 ms it stays at 150.
        return std::max(selectionDelay, QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }
    return selectionDelay;
}

void ScreenSelectionWidget::mouseDoubleClickEvent(QMouseEvent *event) {
    if (deviceModel_->displayCount() <= 1) {
        return;
    }
    const int index = monitorAt(event->position().toPoint());
    if (index < 0) {
        return;
    }
    stopAutoCalibration();
    // The unique_ptr deletes the prompt before the parent would, and a deleted child leaves its
    // parent's list, so it is not deleted twice.
    auto prompt = std::make_unique<SelectController>(this, deviceModel_, index);
    // Set before the waiting selection runs, since this pointer is what makes emitSelection()
    // withhold displaySet.
    assignmentPrompt_ = prompt.get();
    prompt->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The first click's selection, still waiting, happens while the prompt is open: the
    // display becomes the selected one without asking which of its controllers is meant.
    const bool selectionWaiting = selectionTimer_.isActive();
    // Stopped before exec(), or the timer would fire in the prompt's event loop and select a
    // second time.
    selectionTimer_.stop();
    if (selectionWaiting) {
        selectDisplayTimerElapsed();
    }
    prompt->exec();
    // Read while the prompt still exists; a cancelled assignment emits nothing.
    const bool assigned = !prompt->isCancelled();
    if (assigned) {
        emit displaySetVisuallyOnly(index);
    }
    prompt.reset();
    assignmentPrompt_ = nullptr;
}

}  // namespace korvex::panel
