/*
 * Draws point-count labels spread evenly over the widget's height, with an optional band behind
 * the linearizing ones. The constructor measures the font, addOption() records the counts and
 * where linearization starts, and painting derives the positions from these and the current
 * height. The band is painted first so that the labels stay readable on top of it.
 */
#include "panel/calibrationoptionwidget.h"

#include <QFontMetrics>
#include <QPainter>

namespace korvex::panel {

namespace {

QFont labelFont(int size) {
    return QFont(QStringLiteral("Arial"), size);
}

// Room above the first and below the last label, where the slider's handle ends.
constexpr int topLabelCentre = 5;
// Together with topLabelCentre this makes the 11 pixels that paintEvent() takes off the height
// before spacing the labels.
constexpr int bottomLabelRoom = 6;
constexpr int bandTextInset = 4;
const QColor bandColour(216, 216, 216);

}  // namespace

calibrationOptionWidget::calibrationOptionWidget(QWidget *parent, bool advancedView)
    : QWidget(parent), advancedView_(advancedView) {
    const QFontMetrics metrics(labelFont(fontSize_));
    fontHeight_ = metrics.height();
    labelWidth_ = metrics.horizontalAdvance(QStringLiteral("99 Point"));
}

void calibrationOptionWidget::addOption(int pointCount) {
    // The band runs from the first linearizing option to the bottom edge, so it marks the right
    // rows as long as no smaller point set is added after that one.
    if (pointCount >= linearizationPoints) {
        if (firstLinearization_ < 0) {
            firstLinearization_ = static_cast<int>(options_.size());
        }
        ++linearizationCount_;
    }
    options_.push_back(pointCount);
    // The size hint grows with the number of options, so the layout has to be told as well as the
    // painter.
    updateGeometry();
    update();
}

bool calibrationOptionWidget::showsLinearizationBand() const {
    return advancedView_ && linearizationCount_ >= 2;
}

QSize calibrationOptionWidget::sizeHint() const {
    // The label column plus the band's upright text beside it.
    return {labelWidth_ + fontHeight_ + 2 * bandTextInset,
            static_cast<int>(options_.size()) * (fontHeight_ + 2)};
}

QSize calibrationOptionWidget::minimumSizeHint() const {
    return sizeHint();
}

void calibrationOptionWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setFont(labelFont(fontSize_));
    const int count = static_cast<int>(options_.size());
    // With a single option there is nothing to space out.
    spacing_ = count > 1 ? static_cast<float>(height() - 11) / static_cast<float>(count - 1) : 0;

    if (showsLinearizationBand()) {
        // The band starts half a gap above its first label's offset. With height 101, four options
        // and the first linearizing one at index 2, the spacing is 30 and the band starts at 45,
        // between the labels centred on 35 and 65.
        const int bandTop =
            firstLinearization_ == 0
                ? 0
                : static_cast<int>(static_cast<float>(firstLinearization_) * spacing_ -
                                   spacing_ / 2);
        painter.setPen(bandColour);
        painter.setBrush(bandColour);
        painter.drawRect(QRect(0, bandTop, width(), height() - bandTop));
        painter.save();
        painter.setPen(Qt::black);
        // After the quarter turn, x runs down the widget and y runs to the left, so the
        // rectangle's width is the band's height and the text hangs inward from the right edge.
        // restore() undoes this before the labels are drawn.
        painter.translate(width() - bandTextInset, bandTop);
        painter.rotate(90);
        painter.drawText(QRect(0, 0, height() - bandTop, fontHeight_),
                         Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Linearization"));
        painter.restore();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
    }

    // y is a label's centre. At height 101 with four options the centres are 5, 35, 65 and 95, the
    // last being the loop's limit.
    float y = topLabelCentre;
    for (int index = 0; index < count && y <= static_cast<float>(height() - bottomLabelRoom);
         ++index, y += spacing_) {
        const int top = static_cast<int>(y) - fontHeight_ / 2;
        painter.drawText(QRect(0, top, width(), fontHeight_), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("%1 Point").arg(options_[static_cast<size_t>(index)]));
    }
}

}  // namespace korvex::panel
