/*
 * Paints a tiled background and one target image per calibration point. The setters only store a
 * choice and repaint; paintEvent then has the device model map the point set onto the widget's
 * present size, so no positions are kept that a resize could make stale.
 */
#include "panel/calibrationpreviewwidget.h"

#include <QPainter>
#include <array>

#include "model/pointrecord.h"
#include "model/qwdriverinterface.h"

namespace korvex::panel {

calibrationPreviewWidget::calibrationPreviewWidget(QWidget *parent,
                                                   model::QWDriverInterface *deviceModel)
    : QWidget(parent),
      deviceModel_(deviceModel),
      background_(QStringLiteral(":/images/calibrationBackgroundPattern.png")),
      target_(QStringLiteral(":/images/calPreviewTarget.png")) {}

void calibrationPreviewWidget::setPointCount(int count) {
    pointCount_ = count;
    repaint();
}

void calibrationPreviewWidget::setInset(int percent) {
    inset_ = percent;
    repaint();
}

void calibrationPreviewWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), background_);
    // The count indexes a fixed array of kMaxPointRecords below, so a count outside 1 to that
    // limit leaves just the background.
    if (pointCount_ <= 0 || pointCount_ > model::kMaxPointRecords) {
        return;
    }
    std::array<model::PointRecord, model::kMaxPointRecords> positions{};
    if (!deviceModel_->mapPointSet(static_cast<uint32_t>(pointCount_), positions.data(), width(),
                                   height(), inset_, true)) {
        return;
    }
    for (int index = 0; index < pointCount_; ++index) {
        const model::PointRecord &position = positions[static_cast<size_t>(index)];
        // The mapped position is the target's centre, but drawPixmap wants the top left corner: a
        // 20 pixel wide target at x = 50 is drawn from 40.
        painter.drawPixmap(position.x - target_.width() / 2, position.y - target_.height() / 2,
                           target_);
    }
}

}  // namespace korvex::panel
