#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPoint>

class QMouseEvent;
class QPaintEvent;

namespace korvex::panel {

// The full-screen question on a display with several controllers: the touch that closes it
// is the one whose controller the user means, which the caller then finds by its activity.
class multipleControllerDialog : public QDialog {
    Q_OBJECT

public:
    explicit multipleControllerDialog(QWidget *parent);

    // The press that closed the prompt, if one did: when it follows a click on the picture
    // closely enough, the two make a double click.
    bool closedByPress() const { return closedByPress_; }
    quint64 pressTimestamp() const { return pressTimestamp_; }
    QPoint pressPosition() const { return pressPosition_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap background_;
    bool closedByPress_ = false;
    quint64 pressTimestamp_ = 0;
    QPoint pressPosition_;
};

}  // namespace korvex::panel
