/*
 * Paints the picture of a finger at a touch monitor with a pair of buttons below it, in one of the
 * click states. All shapes share one fixed canvas coordinate system, and the touch point anchors
 * the ripples, the hold ring and the finger. Layers go from back to front: monitor, touch effect
 * clipped to the glass, finger, then buttons, so changing the order changes what covers what.
 */
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "palette.h"
#include "pictures.h"

namespace korvex::panel {

namespace {

// Spans x 44 to 484 and y 22 to 322. The stand, the glass and the clip in drawClickPicture derive
// from it, but the neck's and base's x positions are plain numbers and must be moved by hand.
constexpr QRectF monitor(44.0, 22.0, 440.0, 300.0);
constexpr QPointF touchPoint(264.0, 170.0);
// The finger reaches in from the lower right; this is the direction from its tip to the hand.
constexpr QPointF fingerAxis(0.766, 0.643);
// Qt's y axis points down, so rotating the upright direction (0, 1) by -50 degrees gives (sin 50,
// cos 50), about (0.766, 0.643). Change this and fingerAxis together, or the hovering finger will
// shift along a different line than it points.
constexpr double fingerAngle = -50.0;  // turns the upright finger onto that axis

// Works on a copy, so the shared palette colours keep their own alpha.
QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

void drawMonitor(QPainter &painter) {
    // Stand first, so the bezel covers its top.
    QPainterPath neck;
    // The neck starts at 322 - 4 = 318, four units under the bezel's lower edge, so no gap shows
    // at the joint.
    neck.moveTo(238.0, monitor.bottom() - 4.0);
    neck.lineTo(290.0, monitor.bottom() - 4.0);
    neck.lineTo(300.0, 368.0);
    neck.lineTo(228.0, 368.0);
    neck.closeSubpath();
    QLinearGradient neckShade(228.0, 0.0, 300.0, 0.0);
    neckShade.setColorAt(0.0, QColor(70, 77, 87));
    neckShade.setColorAt(0.5, QColor(110, 118, 129));
    neckShade.setColorAt(1.0, QColor(62, 68, 77));
    painter.setPen(Qt::NoPen);
    painter.setBrush(neckShade);
    painter.drawPath(neck);
    QLinearGradient baseShade(0.0, 362.0, 0.0, 384.0);
    baseShade.setColorAt(0.0, QColor(120, 128, 139));
    baseShade.setColorAt(1.0, QColor(52, 57, 65));
    painter.setBrush(baseShade);
    // Painted after the neck and starting at y 362, the base hides the neck's last six units, down
    // to 368.
    painter.drawRoundedRect(QRectF(184.0, 362.0, 160.0, 20.0), 10.0, 10.0);

    QLinearGradient bezel(monitor.topLeft(), monitor.bottomLeft());
    bezel.setColorAt(0.0, QColor(70, 76, 86));
    bezel.setColorAt(1.0, QColor(30, 33, 38));
    painter.setPen(QPen(QColor(18, 20, 24), 2.0));
    painter.setBrush(bezel);
    painter.drawRoundedRect(monitor, 18.0, 18.0);

    // An inset of 16 leaves the glass at x 60 to 468 and y 38 to 306; the strip around it is the
    // visible bezel.
    const QRectF screen = monitor.adjusted(16.0, 16.0, -16.0, -16.0);
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0.0, QColor(226, 238, 255));
    glass.setColorAt(1.0, QColor(150, 192, 242));
    painter.setPen(QPen(QColor(10, 12, 15), 2.0));
    painter.setBrush(glass);
    painter.drawRoundedRect(screen, 4.0, 4.0);

    // A diagonal sheen across the upper left of the glass.
    QPainterPath sheen;
    // The two-unit offset keeps the sheen inside the glass's rounded corner and off most of its
    // outline.
    sheen.moveTo(screen.left() + 2.0, screen.top() + 2.0);
    sheen.lineTo(screen.left() + 190.0, screen.top() + 2.0);
    sheen.lineTo(screen.left() + 2.0, screen.top() + 150.0);
    sheen.closeSubpath();
    QLinearGradient sheenShade(screen.topLeft(), screen.topLeft() + QPointF(100.0, 80.0));
    sheenShade.setColorAt(0.0, QColor(255, 255, 255, 120));
    sheenShade.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sheenShade);
    painter.drawPath(sheen);

    painter.setBrush(brandBlue);
    // Centred at (454, 314), halfway down the bezel strip between the glass and the monitor's
    // lower edge.
    painter.drawEllipse(QPointF(monitor.right() - 30.0, monitor.bottom() - 8.0), 2.5, 2.5);
}

void drawRipples(QPainter &painter, const QColor &colour) {
    painter.setBrush(Qt::NoBrush);
    // The rings have radii 26, 46 and 66, alphas 220, 150 and 80, and widths 5, 4 and 3, so they
    // fade and thin outwards. The alpha formula leaves little room for more: a fifth ring would go
    // negative.
    for (int ring = 0; ring < 3; ++ring) {
        painter.setPen(QPen(withAlpha(colour, 220 - ring * 70), 5.0 - ring));
        const double radius = 26.0 + ring * 20.0;
        painter.drawEllipse(touchPoint, radius, radius);
    }
    QRadialGradient spot(touchPoint, 24.0);
    spot.setColorAt(0.0, withAlpha(colour, 150));
    spot.setColorAt(1.0, withAlpha(colour, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(spot);
    painter.drawEllipse(touchPoint, 24.0, 24.0);
}

// Press and hold: a ring that fills around the finger.
void drawHoldRing(QPainter &painter) {
    const QRectF ring(touchPoint - QPointF(48.0, 48.0), QSizeF(96.0, 96.0));
    painter.setBrush(Qt::NoBrush);
    // A pale track two units wider than the orange arc, so one unit of it shows along each side.
    painter.setPen(QPen(QColor(255, 255, 255, 170), 12.0));
    painter.drawEllipse(ring);
    painter.setPen(QPen(brandOrange, 10.0, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, from three o'clock, with negative spans running
    // clockwise. This arc starts at twelve o'clock and covers 300 degrees, ending at ten o'clock;
    // the open 60 degrees show the ring as still filling.
    painter.drawArc(ring, 90 * 16, -300 * 16);
    QRadialGradient spot(touchPoint, 30.0);
    spot.setColorAt(0.0, withAlpha(brandOrange, 150));
    spot.setColorAt(1.0, withAlpha(brandOrange, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(spot);
    painter.drawEllipse(touchPoint, 30.0, 30.0);
}

// The lift is the distance from the touch point back along the finger's axis. Zero puts the tip on
// the touch point; 26 puts it near (284, 187), while the shadow stays at the touch point.
void drawFinger(QPainter &painter, double lift) {
    const QPointF tip = touchPoint + fingerAxis * lift;
    if (lift > 0.0) {
        // The finger's shadow on the glass shows it hovers.
        QRadialGradient shadow(touchPoint, 30.0);
        shadow.setColorAt(0.0, QColor(20, 40, 80, 70));
        shadow.setColorAt(1.0, QColor(20, 40, 80, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawEllipse(touchPoint, 34.0, 26.0);
    }
    // From here the tip is the origin and the finger lies along positive y. The restore at the end
    // returns to canvas coordinates, which drawButtonPair relies on.
    painter.save();
    painter.translate(tip);
    painter.rotate(fingerAngle);
    constexpr double halfWidth = 36.0;
    // At 420 units the axis reaches x = 264 + 0.766 * 420, about 586, past the 528-wide canvas, so
    // the rounded hand end stays out of sight.
    const QRectF finger(-halfWidth, 0.0, 2.0 * halfWidth, 420.0);
    QLinearGradient skin(-halfWidth, 0.0, halfWidth, 0.0);
    skin.setColorAt(0.0, QColor(214, 152, 116));
    skin.setColorAt(0.35, QColor(246, 204, 172));
    skin.setColorAt(1.0, QColor(206, 142, 106));
    painter.setPen(QPen(QColor(160, 100, 70), 2.5));
    painter.setBrush(skin);
    painter.drawRoundedRect(finger, halfWidth, halfWidth);

    QLinearGradient nailShade(0.0, 8.0, 0.0, 62.0);
    nailShade.setColorAt(0.0, QColor(255, 236, 226));
    nailShade.setColorAt(1.0, QColor(238, 190, 170));
    painter.setPen(QPen(QColor(196, 136, 110), 1.5));
    painter.setBrush(nailShade);
    painter.drawRoundedRect(QRectF(-22.0, 8.0, 44.0, 56.0), 20.0, 20.0);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 3.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-10.0, 20.0), QPointF(-12.0, 44.0));

    painter.setPen(QPen(QColor(170, 108, 78, 150), 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    for (const double y : {118.0, 128.0}) {
        QPainterPath crease;
        crease.moveTo(-18.0, y);
        // The control point lies six units lower, which makes the crease sag by half that, three
        // units, at its middle.
        crease.quadTo(0.0, y + 6.0, 18.0, y);
        painter.drawPath(crease);
    }
    painter.restore();
}

// Two halves of a pointer's button pair; the one the touch stands for is lit.
void drawButtonPair(QPainter &painter, ClickState state) {
    const QRectF pair(174.0, 404.0, 180.0, 70.0);
    const double gap = 6.0;
    // Each half is 180 / 2 - 3 = 87 wide: the left covers x 174 to 261, the right 267 to 354. The
    // pair is centred on x 264, under the touch point.
    const QRectF left(pair.left(), pair.top(), pair.width() / 2.0 - gap / 2.0, pair.height());
    const QRectF right(pair.center().x() + gap / 2.0, pair.top(), left.width(), pair.height());
    // Builds a half with 30-unit corners on its outer side and 6-unit corners facing the gap. The
    // inner half of the area, cut to the 6-unit outline, is united with the fully rounded shape
    // and fills in its large inner corners.
    auto half = [](const QRectF &area, bool roundLeft) {
        QPainterPath path;
        path.addRoundedRect(area, 30.0, 30.0);
        QPainterPath square;
        square.addRect(roundLeft ? area.adjusted(area.width() / 2.0, 0.0, 0.0, 0.0)
                                 : area.adjusted(0.0, 0.0, -area.width() / 2.0, 0.0));
        return path.united(square.intersected([&area] {
            QPainterPath bounds;
            bounds.addRoundedRect(area, 6.0, 6.0);
            return bounds;
        }()));
    };
    const QColor idle(228, 233, 240);
    painter.setPen(QPen(QColor(120, 132, 148), 2.0));
    painter.setBrush(state == ClickState::Left ? brandBlue : idle);
    painter.drawPath(half(left, true));
    painter.setBrush(state == ClickState::Right ? brandOrange : idle);
    painter.drawPath(half(right, false));
}

}  // namespace

QImage drawClickPicture(ClickState state) {
    QImage canvas(528, 494, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    drawMonitor(painter);
    // One unit further in than the glass's edge, which spares the inner half of its two-unit
    // outline from the touch effect.
    painter.setClipRect(monitor.adjusted(17.0, 17.0, -17.0, -17.0));
    if (state == ClickState::Left) {
        drawRipples(painter, brandBlue);
    } else if (state == ClickState::Right) {
        drawHoldRing(painter);
    }
    // The finger has to cross the bezel and leave the canvas, so the clip must be off before it is
    // drawn.
    painter.setClipping(false);
    // Only the normal state hovers; the other states touch the glass.
    drawFinger(painter, state == ClickState::Normal ? 26.0 : 0.0);
    drawButtonPair(painter, state);
    return canvas;
}

}  // namespace korvex::panel
