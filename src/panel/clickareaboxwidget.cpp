/*
 * Paints a centred, outlined square whose side follows a stored percentage. Setting the percentage
 * repaints at once, and painting works out the side afresh each time.
 */
#include "panel/clickareaboxwidget.h"

#include <QPainter>
#include <algorithm>

namespace korvex::panel {

namespace {

// Below this the square would vanish, and a setting of 0 still means a small area.
constexpr int kSmallestPercent = 3;
constexpr float kFullSide = 60.0f;
const QColor kOutline(128, 0, 0);
const QColor kFill(128, 128, 255);

}  // namespace

clickAreaBoxWidget::clickAreaBoxWidget(QWidget *parent) : QWidget(parent) {}

void clickAreaBoxWidget::setAreaPercent(int percent) {
    areaPercent_ = percent;
    repaint();
}

int clickAreaBoxWidget::sideFor(int percent) {
    // The percentage is raised to at least 3 and then divided by 99: 100 gives 60.6, cut to 60
    // pixels, while 0 counts as 3 and gives 1.8, cut to 1.
    const float fraction = static_cast<float>(std::max(percent, kSmallestPercent)) / 99.0f;
    return static_cast<int>(fraction * kFullSide);
}

void clickAreaBoxWidget::paintEvent(QPaintEvent *) {
    const int side = sideFor(areaPercent_);
    QPainter painter(this);
    painter.setPen(QPen(kOutline, 1, Qt::SolidLine));
    painter.setBrush(QBrush(kFill, Qt::SolidPattern));
    painter.drawRect((width() - side) / 2, (height() - side) / 2, side, side);
}

}  // namespace korvex::panel
