#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "palette.h"
#include "pictures.h"

namespace korvex::panel {

namespace {

QImage transparentCanvas(int width, int height) {
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

QColor withAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// Four arms that stop short of the centre, so the centre dot stays the one thing to aim at.
void drawCrosshair(QPainter &painter, QPointF centre, double inner, double outer, double width,
                   const QColor &colour) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF direction : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
}

}  // namespace

QImage drawTouchTarget(int frame) {
    constexpr int size = 113;
    QImage canvas = transparentCanvas(size, size);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);

    // The pulse ring travels outwards and fades over the three frames; frame 1 follows frame 3,
    // so the target seems to send out a wave every cycle.
    const double pulseRadius = 41.0 + 6.0 * frame;
    const int pulseAlpha = 190 - 55 * frame;
    QRadialGradient halo(centre, pulseRadius + 6.0);
    halo.setColorAt(0.0, withAlpha(brandBlue, 0));
    halo.setColorAt((pulseRadius - 8.0) / (pulseRadius + 6.0), withAlpha(brandBlue, 0));
    halo.setColorAt(pulseRadius / (pulseRadius + 6.0), withAlpha(brandBlue, pulseAlpha / 2));
    halo.setColorAt(1.0, withAlpha(brandBlue, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, pulseRadius + 6.0, pulseRadius + 6.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withAlpha(brandBlue, pulseAlpha), 2.5));
    painter.drawEllipse(centre, pulseRadius, pulseRadius);

    // A soft shadow lifts the face off the patterned screen.
    QRadialGradient shadow(centre + QPointF(0, 2), 40.0);
    shadow.setColorAt(0.8, withAlpha(brandNavy, 55));
    shadow.setColorAt(1.0, withAlpha(brandNavy, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(centre + QPointF(0, 2), 40.0, 40.0);

    QRadialGradient face(centre - QPointF(10, 12), 48.0);
    face.setColorAt(0.0, Qt::white);
    face.setColorAt(1.0, QColor(220, 233, 252));
    painter.setBrush(face);
    painter.setPen(QPen(brandBlue, 4.0));
    painter.drawEllipse(centre, 33.0, 33.0);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withAlpha(brandNavy, 200), 2.0));
    painter.drawEllipse(centre, 21.0, 21.0);
    painter.setPen(QPen(withAlpha(brandBlue, 110), 1.5));
    painter.drawEllipse(centre, 12.0, 12.0);

    drawCrosshair(painter, centre, 8.0, 44.0, 2.2, brandNavy);

    painter.setPen(QPen(Qt::white, 2.0));
    painter.setBrush(brandOrange);
    painter.drawEllipse(centre, 5.5, 5.5);
    return canvas;
}

QImage drawPreviewTarget() {
    constexpr int size = 32;
    QImage canvas = transparentCanvas(size, size);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    painter.setPen(QPen(withAlpha(Qt::white, 200), 4.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 9.0, 9.0);
    painter.setPen(QPen(brandBlue, 2.0));
    painter.drawEllipse(centre, 9.0, 9.0);
    drawCrosshair(painter, centre, 4.0, 15.0, 1.6, brandNavy);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brandOrange);
    painter.drawEllipse(centre, 2.5, 2.5);
    return canvas;
}

QImage drawCalibrationBackgroundPattern() {
    // A faint dot grid: calm enough to aim at targets over, but it shows the screen is live.
    QImage tile(7, 6, QImage::Format_RGB32);
    tile.fill(QColor(238, 242, 247));
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(196, 210, 228));
    painter.drawEllipse(QPointF(3.5, 3.0), 0.9, 0.9);
    return tile;
}

}  // namespace korvex::panel
