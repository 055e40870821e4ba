/*
 * Covers itself with a tiled pattern and a centred request to touch the screen, and closes on the
 * first press.
 */
#include "panel/multiplecontrollerdialog.h"

#include <QCoreApplication>
#include <QPainter>

namespace korvex::panel {

multipleControllerDialog::multipleControllerDialog(QWidget *parent)
    : QDialog(parent), background_(QStringLiteral(":/images/calibrationBackgroundPattern.png")) {}

void multipleControllerDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The pattern goes first, since it fills the whole dialog and would cover the text.
    painter.drawTiledPixmap(rect(), background_);
    painter.setPen(Qt::black);
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    painter.drawText(rect(), Qt::AlignCenter,
                     QCoreApplication::translate(
                         "multipleControllerDialog",
                         "More than one touch screen is associated with this display.\nTouch "
                         "the touch screen you want to configure."));
}

// Any button closes it, and the position is not kept.
void multipleControllerDialog::mousePressEvent(QMouseEvent *) {
    close();
}

}  // namespace korvex::panel
