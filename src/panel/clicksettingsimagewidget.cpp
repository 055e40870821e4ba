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

constexpr const char *kPictureFiles[] = {
    ":/images/clickSettingsImageWidget/normalClick.png",
    ":/images/clickSettingsImageWidget/leftClick.png",
    ":/images/clickSettingsImageWidget/rightClick.png",
};

}  // namespace

ClickSettingsImageWidget::ClickSettingsImageWidget(QWidget *parent) : QWidget(parent) {}

const QPixmap &ClickSettingsImageWidget::picture(Picture which) {
    QPixmap &loaded = pictures_[which];
    if (loaded.isNull()) {
        loaded.load(kPictureFiles[which]);
    }
    return loaded;
}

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
    const QPixmap &shown = picture(leftDown_ ? LeftClick : rightShown_ ? RightClick : NormalClick);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(0, kPictureTop, width(), height() - kCaptionSpace), shown);
    QFont font = painter.font();
    font.setPixelSize(kCaptionPixelSize);
    painter.setFont(font);
    painter.drawText(
        QRect(0, height() - kCaptionFromBottom, width(), kCaptionHeight), Qt::AlignCenter,
        QCoreApplication::translate("ClickSettingsImageWidget", "Select \"Apply\" to test."));
}

}  // namespace korvex::panel
