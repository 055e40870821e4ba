#pragma once

#include <QDialog>
#include <QPixmap>

class QMouseEvent;
class QPaintEvent;

namespace korvex::panel {

// The full-screen question on a display with several controllers: the touch that closes it
// is the one whose controller the user means, which the caller then finds by its activity.
class multipleControllerDialog : public QDialog {
    Q_OBJECT

public:
    explicit multipleControllerDialog(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap background_;
};

}  // namespace korvex::panel
