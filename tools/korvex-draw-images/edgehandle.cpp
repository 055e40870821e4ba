#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "palette.h"
#include "pictures.h"

namespace korvex::panel {

namespace {

// The handle is drawn for a vertical edge (dragged left and right) on a 92 x 112 canvas; the
// handles of horizontal edges are the same drawing turned a quarter.
constexpr QRectF grip(29.0, 14.0, 34.0, 84.0);
constexpr double gripRadius = 17.0;

QPainterPath arrowHead(double tipX, double baseX) {
    QPainterPath arrow;
    arrow.moveTo(tipX, 56.0);
    arrow.lineTo(baseX, 44.0);
    arrow.lineTo(baseX, 68.0);
    arrow.closeSubpath();
    return arrow;
}

void drawHandle(QPainter &painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    // A halo instead of an offset shadow, so that turning the drawing keeps the light right.
    painter.setBrush(Qt::NoBrush);
    for (int spread = 5; spread >= 1; --spread) {
        painter.setPen(QPen(QColor(10, 24, 48, 14 + 10 * (5 - spread)), 2.0));
        painter.drawRoundedRect(grip.adjusted(-spread, -spread, spread, spread),
                                gripRadius + spread, gripRadius + spread);
    }

    QLinearGradient face(grip.topLeft(), grip.topRight());
    face.setColorAt(0.0, Qt::white);
    face.setColorAt(0.55, QColor(240, 245, 252));
    face.setColorAt(1.0, QColor(208, 221, 240));
    painter.setBrush(face);
    painter.setPen(QPen(brandNavy, 2.0));
    painter.drawRoundedRect(grip, gripRadius, gripRadius);

    for (const double y : {47.0, 56.0, 65.0}) {
        painter.setPen(QPen(QColor(132, 150, 176), 2.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(39.0, y), QPointF(53.0, y));
        painter.setPen(QPen(Qt::white, 1.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(39.0, y + 1.5), QPointF(53.0, y + 1.5));
    }

    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(brandNavy);
    painter.drawPath(arrowHead(6.0, 22.0));
    painter.drawPath(arrowHead(86.0, 70.0));
}

}  // namespace

QImage drawEdgeHandle(Edge edge) {
    const bool vertical = edge == Edge::Left || edge == Edge::Right;
    QImage canvas(vertical ? 92 : 112, vertical ? 112 : 92, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    if (!vertical) {
        painter.translate(56.0, 46.0);
        painter.rotate(90.0);
        painter.translate(-46.0, -56.0);
    }
    drawHandle(painter);
    return canvas;
}

}  // namespace korvex::panel
