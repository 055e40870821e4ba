/*
 * Shows one of three pictures above a caption, depending on the mouse button in use. The press and
 * release handlers and the timer slot change two flags and repaint; the paint handler chooses the
 * picture from those flags. A right release starts the timer that ends the right-click picture.
 */
#include "panel/clicksettingsimagewidget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cstdio>

namespace korvex::panel {

namespace {

constexpr int kPictureTop = 15;
constexpr int kCaptionSpace = 40;
constexpr int kCaptionFromBottom = 20;
constexpr int kCaptionHeight = 15;
constexpr int kCaptionPixelSize = 15;

}  // namespace

ClickSettingsImageWidget::ClickSettingsImageWidget(QWidget *parent)
    : QWidget(parent),
      normalClick_(":/images/clickSettingsImageWidget/normalClick.png"),
      leftClick_(":/images/clickSettingsImageWidget/leftClick.png"),
      rightClick_(":/images/clickSettingsImageWidget/rightClick.png") {}

void ClickSettingsImageWidget::timerTimeout() {
    rightShown_ = false;
    repaint();
}

void ClickSettingsImageWidget::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        leftDown_ = true;
    } else if (event->button() == Qt::RightButton) {
        rightShown_ = true;
    }
    repaint();
}

void ClickSettingsImageWidget::mouseReleaseEvent(QMouseEvent *event) {
    leftDown_ = false;
    if (event->button() == Qt::RightButton) {
        // Set again because the timer of an earlier right click may have cleared the flag while
        // the button was held.
        rightShown_ = true;
        // With this widget as the context, the pending call is dropped if the widget is destroyed
        // first.
        QTimer::singleShot(rightClickShownMs, this, &ClickSettingsImageWidget::timerTimeout);
    }
    repaint();
    const QPoint position = event->position().toPoint();
    std::printf("Mouse X: %d and Y: %d\n", position.x(), position.y());
    std::fflush(stdout);
}

void ClickSettingsImageWidget::paintEvent(QPaintEvent *) {
    // The left flag wins when both are set.
    const QPixmap &picture = leftDown_ ? leftClick_ : rightShown_ ? rightClick_ : normalClick_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // At the hinted height of 183 the picture covers rows 15 to 157 and the caption starts at row
    // 163.
    painter.drawPixmap(QRect(0, kPictureTop, width(), height() - kCaptionSpace), picture);
    QFont font = painter.font();
    font.setPixelSize(kCaptionPixelSize);
    painter.setFont(font);
    painter.drawText(
        QRect(0, height() - kCaptionFromBottom, width(), kCaptionHeight), Qt::AlignCenter,
        QCoreApplication::translate("ClickSettingsImageWidget", "Select \"Apply\" to test."));
}

}  // namespace korvex::panel
