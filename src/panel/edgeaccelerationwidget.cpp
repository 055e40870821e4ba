#include "panel/edgeaccelerationwidget.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>

namespace korvex::panel {

namespace {

constexpr float kQuarter = 0.25f;
constexpr float kThreeQuarters = 0.75f;
constexpr int kShadow = 8;
constexpr int kLabelLength = 6;
constexpr int kLabelGap = 2;
constexpr int kSideLabelWidth = 65;
constexpr int kLabelHeight = 40;
const char *const kImageFolder = ":/images/edgeAccelerationWidget/";

QPixmap image(const char *name) {
    return QPixmap(QString(kImageFolder) + name);
}

float fraction(int pixels, int extent) {
    return static_cast<float>(pixels) / static_cast<float>(extent);
}

// The handle's rectangle holds its right and bottom lines too.
bool containsInclusive(const QRect &rectangle, QPoint point) {
    // A handle 92 wide at x 54 takes 54 to 146, while QRect::contains would stop at 145.
    return point.x() >= rectangle.x() && point.x() <= rectangle.x() + rectangle.width() &&
           point.y() >= rectangle.y() && point.y() <= rectangle.y() + rectangle.height();
}

// One axis of the inner area: its start and length in pixels and the positions of its near
// side (left or top) and far side (right or bottom) as fractions of the extent.
struct Axis {
    int extent;
    // These four refer to the widget's own members, so the move functions change the widget
    // directly even though Axis is passed by value.
    int &innerStart;
    int &innerLength;
    float &nearEdge;
    float &farEdge;
};

// Moving the near side keeps the far side's pixel where it is.
void moveNearSide(Axis axis, int pointer) {
    // Integer division rounds the limit down: an extent of 1001 gives 250, just short of a true
    // quarter.
    const int limit = axis.extent / 4;
    // Taken before innerStart changes, because the length is rebuilt from this pixel below.
    const int farPixel = axis.innerStart + axis.innerLength;
    const bool inside = pointer >= 0 && pointer <= limit;
    // Qt keeps sending moves to the pressed widget when the pointer leaves it, so positions below
    // 0 or past the extent do arrive and are clamped.
    if (pointer < 0) {
        axis.innerStart = 0;
        axis.nearEdge = 0.0f;
    } else if (pointer > limit) {
        axis.innerStart = limit;
        axis.nearEdge = kQuarter;
    } else {
        axis.innerStart = pointer;
        axis.nearEdge = fraction(pointer, axis.extent);
        // When the next pixel would pass a quarter, this one counts as exactly a quarter. With
        // extent 1001, pixel 250 is 0.24975 and 251 is 0.25075, so 250 is stored as 0.25 and the
        // full band width can be reached.
        if (fraction(pointer + 1, axis.extent) > kQuarter) {
            axis.nearEdge = kQuarter;
        }
    }
    axis.innerLength = farPixel - axis.innerStart;
    axis.farEdge = fraction(farPixel, axis.extent);
    // The far fraction is rebuilt from a whole pixel and can land just under its minimum: 0.75 of
    // 1001 is pixel 750, which reads back as 0.7493. It is raised to 0.75, and for a pointer
    // inside the range a far pixel within one of the limit snaps there too.
    if (axis.farEdge < kThreeQuarters ||
        (inside && fraction(farPixel - 1, axis.extent) < kThreeQuarters)) {
        axis.farEdge = kThreeQuarters;
    }
}

// Changes only the length, so the near side stays put. The limit is kept as a float: for extent
// 1001 it is 750.75, so pointer 750 is clamped to 0.75 and 751 is the first taken as it is.
void moveFarSide(Axis axis, int pointer) {
    const float lowerLimit = static_cast<float>(axis.extent * 3) * kQuarter;
    const float position = static_cast<float>(pointer);
    if (lowerLimit <= position && pointer <= axis.extent) {
        axis.innerLength = pointer - axis.innerStart;
        axis.farEdge = fraction(pointer, axis.extent);
    } else if (position < lowerLimit) {
        // The pixel side is cut to a whole number while the fraction stays exactly 0.75. With
        // extent 1001 and a start of 100 the length is 650.
        axis.innerLength = static_cast<int>(lowerLimit - static_cast<float>(axis.innerStart));
        axis.farEdge = kThreeQuarters;
    } else {
        axis.innerLength = axis.extent - axis.innerStart;
        axis.farEdge = 1.0f;
    }
}

// The percent sign is added only while the number has under six characters: 12.5 becomes "12.5%"
// and 100.0 becomes "100.0%", which fills the limit exactly. A longer number gets no sign and is
// cut to six.
QString percentLabel(float percent) {
    QString text = QString::asprintf("%.1f", static_cast<double>(percent));
    if (text.size() < kLabelLength) {
        text += QLatin1Char('%');
    }
    return text.left(kLabelLength);
}

}  // namespace

edgeAccelerationWidget::edgeAccelerationWidget(QWidget *parent) : QWidget(parent) {
    loadImages();
    recomputeGeometry();
}

// Left and top come in as positions, right and bottom as band widths, which are turned into
// positions here. A right width of 0.125 is stored as 0.875.
edgeAccelerationWidget::edgeAccelerationWidget(bool testMode, float left, float top,
                                               float rightWidth, float bottomWidth,
                                               const QRect &display, QWidget *parent)
    : QWidget(parent),
      testMode_(testMode),
      leftEdge_(left),
      topEdge_(top),
      rightEdge_(1.0f - rightWidth),
      bottomEdge_(1.0f - bottomWidth),
      areaWidth_(display.width()),
      areaHeight_(display.height()) {
    loadImages();
    recomputeGeometry();
}

// The value is stored unclamped, so the caller keeps it within 0 to 0.25. The setters emit no
// change signal; those come only from drags.
void edgeAccelerationWidget::setLeftEdge(float position) {
    leftEdge_ = position;
    recomputeGeometry();
}

void edgeAccelerationWidget::setTopEdge(float position) {
    topEdge_ = position;
    recomputeGeometry();
}

// Takes a band width, while rightEdge() returns the position: after setRightEdge(0.125) the getter
// gives 0.875.
void edgeAccelerationWidget::setRightEdge(float bandWidth) {
    rightEdge_ = 1.0f - bandWidth;
    recomputeGeometry();
}

void edgeAccelerationWidget::setBottomEdge(float bandWidth) {
    bottomEdge_ = 1.0f - bandWidth;
    recomputeGeometry();
}

// Centred on the inner area's left side, halfway down. With inner left 100, top 50 and height 400
// the corner is at 54, 194. At a band width of 0 the handle's outer half lies outside the widget.
QRect edgeAccelerationWidget::leftHandle() const {
    return {innerLeft_ - sideHandleWidth / 2, innerTop_ + innerHeight_ / 2 - sideHandleHeight / 2,
            sideHandleWidth, sideHandleHeight};
}

QRect edgeAccelerationWidget::topHandle() const {
    return {innerLeft_ + innerWidth_ / 2 - endHandleWidth / 2, innerTop_ - endHandleHeight / 2,
            endHandleWidth, endHandleHeight};
}

// The right and bottom handles are the opposite ones shifted by the inner size, so a change to
// leftHandle() or topHandle() moves both of a pair.
QRect edgeAccelerationWidget::rightHandle() const {
    return leftHandle().translated(innerWidth_, 0);
}

QRect edgeAccelerationWidget::bottomHandle() const {
    return topHandle().translated(0, innerHeight_);
}

QString edgeAccelerationWidget::leftLabel() const {
    return percentLabel(leftEdge_ * 100.0f);
}

QString edgeAccelerationWidget::topLabel() const {
    return percentLabel(topEdge_ * 100.0f);
}

// The field holds a position, so the band's share is what remains up to 100: 0.875 shows as
// "12.5%".
QString edgeAccelerationWidget::rightLabel() const {
    return percentLabel(100.0f - rightEdge_ * 100.0f);
}

QString edgeAccelerationWidget::bottomLabel() const {
    return percentLabel(100.0f - bottomEdge_ * 100.0f);
}

void edgeAccelerationWidget::mousePressEvent(QMouseEvent *event) {
    if (testMode_ || event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    // Where handles overlap, the first match wins, in the order left, top, right, bottom.
    if (containsInclusive(leftHandle(), point)) {
        drag_ = Drag::Left;
    } else if (containsInclusive(topHandle(), point)) {
        drag_ = Drag::Top;
    } else if (containsInclusive(rightHandle(), point)) {
        drag_ = Drag::Right;
    } else if (containsInclusive(bottomHandle(), point)) {
        drag_ = Drag::Bottom;
    }
}

void edgeAccelerationWidget::mouseMoveEvent(QMouseEvent *event) {
    // The size check keeps the divisions by the extent in the move functions away from zero.
    if (drag_ == Drag::None || areaWidth_ <= 0 || areaHeight_ <= 0) {
        return;
    }
    const QPoint point = event->position().toPoint();
    Axis horizontal{areaWidth_, innerLeft_, innerWidth_, leftEdge_, rightEdge_};
    Axis vertical{areaHeight_, innerTop_, innerHeight_, topEdge_, bottomEdge_};
    switch (drag_) {
        case Drag::Left:
            moveNearSide(horizontal, point.x());
            // recomputeGeometry() is not called here: the move has already set pixels and
            // fractions together, and deriving the pixels again could shift them by rounding.
            update();
            emit leftEdgeChanged(leftEdge_);
            break;
        case Drag::Top:
            moveNearSide(vertical, point.y());
            update();
            emit topEdgeChanged(topEdge_);
            break;
        case Drag::Right:
            moveFarSide(horizontal, point.x());
            update();
            // The signal carries the band width, the same form setRightEdge() takes, not the
            // stored position.
            emit rightEdgeChanged(1.0f - rightEdge_);
            break;
        case Drag::Bottom:
            moveFarSide(vertical, point.y());
            update();
            emit bottomEdgeChanged(1.0f - bottomEdge_);
            break;
        case Drag::None:
            break;
    }
}

// Releasing any button ends the drag, not just the left one that began it.
void edgeAccelerationWidget::mouseReleaseEvent(QMouseEvent *) {
    drag_ = Drag::None;
}

// Paints back to front: the dark area, the light inner area over it, then shadows, handles and
// labels. The test screen stops after the shadows.
void edgeAccelerationWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, areaWidth_, areaHeight_), darkBlue_);
    painter.drawPixmap(innerArea(), lightBlue_);
    paintShadows(painter);
    if (testMode_) {
        return;
    }
    painter.drawPixmap(leftHandle(), leftEdgeButton_);
    painter.drawPixmap(topHandle(), topEdgeButton_);
    painter.drawPixmap(rightHandle(), rightEdgeButton_);
    painter.drawPixmap(bottomHandle(), bottomEdgeButton_);
    paintLabels(painter);
}

void edgeAccelerationWidget::resizeEvent(QResizeEvent *) {
    recomputeGeometry();
}

void edgeAccelerationWidget::loadImages() {
    darkBlue_ = image("darkblue.png");
    lightBlue_ = image("lightblue.png");
    leftShadow_ = image("leftShadow.bmp");
    topShadow_ = image("topShadow.bmp");
    rightShadow_ = image("rightShadow.bmp");
    bottomShadow_ = image("bottomShadow.bmp");
    topLeftShadow_ = image("topLeftShadow.bmp");
    topRightShadow_ = image("topRightShadow.bmp");
    bottomLeftShadow_ = image("bottomLeftShadow.bmp");
    bottomRightShadow_ = image("bottomRightShadow.bmp");
    leftEdgeButton_ = image("leftEdgeButton.png");
    topEdgeButton_ = image("topEdgeButton.png");
    rightEdgeButton_ = image("rightEdgeButton.png");
    bottomEdgeButton_ = image("bottomEdgeButton.png");
}

// Derives the pixels from the fractions. At width 1000 with edges 0.125 and 0.875, the inner area
// starts at 125 and is 750 wide. In test mode the area keeps the display's size, so a resize does
// not rescale the bands.
void edgeAccelerationWidget::recomputeGeometry() {
    if (!testMode_) {
        areaWidth_ = width();
        areaHeight_ = height();
    }
    innerLeft_ = static_cast<int>(leftEdge_ * static_cast<float>(areaWidth_));
    innerTop_ = static_cast<int>(topEdge_ * static_cast<float>(areaHeight_));
    // The already truncated start is subtracted, so start plus length lands on the far side's own
    // pixel whatever was cut from the near one.
    innerWidth_ = static_cast<int>(static_cast<float>(areaWidth_) * rightEdge_ -
                                   static_cast<float>(innerLeft_));
    innerHeight_ = static_cast<int>(static_cast<float>(areaHeight_) * bottomEdge_ -
                                    static_cast<float>(innerTop_));
    update();
}

// The strips lie inside the inner area, along its sides. The corners come last because they must
// cover the squares where two strips cross.
void edgeAccelerationWidget::paintShadows(QPainter &painter) const {
    const int right = innerLeft_ + innerWidth_ - kShadow;
    const int bottom = innerTop_ + innerHeight_ - kShadow;
    painter.drawPixmap(QRect(innerLeft_, innerTop_, kShadow, innerHeight_), leftShadow_);
    painter.drawPixmap(QRect(innerLeft_, innerTop_, innerWidth_, kShadow), topShadow_);
    painter.drawPixmap(QRect(right, innerTop_, kShadow, innerHeight_), rightShadow_);
    painter.drawPixmap(QRect(innerLeft_, bottom, innerWidth_, kShadow), bottomShadow_);
    painter.drawPixmap(QRect(innerLeft_, innerTop_, kShadow, kShadow), topLeftShadow_);
    painter.drawPixmap(QRect(right, innerTop_, kShadow, kShadow), topRightShadow_);
    painter.drawPixmap(QRect(innerLeft_, bottom, kShadow, kShadow), bottomLeftShadow_);
    painter.drawPixmap(QRect(right, bottom, kShadow, kShadow), bottomRightShadow_);
}

std::array<edgeAccelerationWidget::LabelPlacement, 4> edgeAccelerationWidget::labelPlacements()
    const {
    // Each label sits just inside its handle, clear of the handle's inward arrow, so that no
    // digit is hidden under it.
    const QRect left = leftHandle();
    const QRect top = topHandle();
    const QRect right = rightHandle();
    const QRect bottom = bottomHandle();
    return {
        {{QRect(left.right() + kLabelGap, left.y(), kSideLabelWidth, left.height()),
          Qt::AlignLeft | Qt::AlignVCenter},
         {QRect(top.x(), top.bottom() + kLabelGap, top.width(), kLabelHeight),
          Qt::AlignHCenter | Qt::AlignTop},
         {QRect(right.x() - kLabelGap - kSideLabelWidth, right.y(), kSideLabelWidth,
                right.height()),
          Qt::AlignRight | Qt::AlignVCenter},
         {QRect(bottom.x(), bottom.y() - kLabelGap - kLabelHeight, bottom.width(), kLabelHeight),
          Qt::AlignHCenter | Qt::AlignBottom}}};
}

void edgeAccelerationWidget::paintLabels(QPainter &painter) const {
    painter.setFont(QFont("Arial", 12));
    const QString texts[] = {leftLabel(), topLabel(), rightLabel(), bottomLabel()};
    const std::array<LabelPlacement, 4> placements = labelPlacements();
    for (size_t index = 0; index < placements.size(); ++index) {
        painter.drawText(placements[index].area, placements[index].alignment, texts[index]);
    }
}

}  // namespace korvex::panel
