#pragma once

#include <QBrush>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

class SelectController;

// The desktop's displays as a picture: the user picks the display to work on with a click,
// assigns a controller to a display with a double click, and a countdown in the corner starts
// a calibration by itself when nobody does anything.
class ScreenSelectionWidget : public QWidget {
    Q_OBJECT

public:
    struct MonitorEntry {
        int number = 0;
        QRect widgetRectangle;
        QRect desktopRectangle;  // left, top, width, height on the desktop
    };

    ScreenSelectionWidget(QWidget *parent, model::QWDriverInterface *deviceModel);
    ~ScreenSelectionWidget() override;

    void selectDisplay(int index);
    void stopAutoCalibration();
    void resumeAutoCalibration();
    bool isAutoCalibrationRunning() const { return countdownTimer_.isActive(); }

    int selected() const { return selected_; }
    int countdown() const { return countdown_; }
    const QString &countdownText() const { return countdownText_; }
    const std::vector<MonitorEntry> &monitors() const { return monitors_; }
    // Where a point of the desktop lands in the picture, shifted by the offset.
    QPoint mapToWidget(QPoint desktopPoint, int offset) const;

    QSize sizeHint() const override { return {400, 200}; }

signals:
    void displaySet(int displayNum);
    void displaySetVisuallyOnly(int displayNum);
    void autoCalTimeoutSignal();
    void displayWithControllersSelected();

public slots:
    void autoCalQTimerTimeout();
    void selectDisplayTimerElapsed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void buildMonitorList();
    void layoutMonitors();
    // The first display whose picture holds the point, edges included; -1 none.
    int monitorAt(QPoint position) const;
    // How long after a release on the display its selection waits.
    int selectionDelayFor(int index) const;
    void formatCountdownText();
    void emitSelection(int index);

    model::QWDriverInterface *deviceModel_;
    std::vector<MonitorEntry> monitors_;
    int desktopLeft_ = 5000;
    int desktopTop_ = 5000;
    int desktopRight_ = 0;
    int desktopBottom_ = 0;
    int selected_ = 0;
    int pending_ = 0;
    int countdown_ = 0;
    bool countdownRunning_ = true;
    QString countdownText_;
    QTimer countdownTimer_;
    QTimer selectionTimer_;
    QPoint releasePosition_;
    SelectController *assignmentPrompt_ = nullptr;
    QPen monitorPen_{Qt::white};
    QBrush monitorBrush_{QColor(48, 80, 160)};
};

}  // namespace korvex::panel
