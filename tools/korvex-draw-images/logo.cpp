/*
 * Paints the logo with one painter on a transparent canvas: the mark, then two centred lines of
 * text, then a rule between them. The text helper fills and outlines with whatever brush and pen
 * the painter holds, so both must be set before it is called. The rule comes last because it needs
 * a pen, which would otherwise outline the letters.
 */
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "palette.h"
#include "pictures.h"

namespace korvex::panel {

namespace {

// The mark: a touch point inside a ring, sending out two waves, on a blue tile.
void drawMark(QPainter &painter, const QRectF &tile) {
    QLinearGradient face(tile.topLeft(), tile.bottomRight());
    face.setColorAt(0.0, QColor(86, 156, 255));
    face.setColorAt(1.0, brandNavy);
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    painter.drawRoundedRect(tile, 13.0, 13.0);

    // Shifted down and left to give the waves room at the top right: the outer one reaches 26 +
    // 1.5 from here, and the tile's top and right sides are 32 away.
    const QPointF centre = tile.center() + QPointF(-5.0, 5.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 4.0));
    painter.drawEllipse(centre, 11.0, 11.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brandOrange);
    painter.drawEllipse(centre, 4.5, 4.5);
    painter.setBrush(Qt::NoBrush);
    for (int wave = 0; wave < 2; ++wave) {
        const double radius = 19.0 + wave * 7.0;
        painter.setPen(
            QPen(QColor(255, 255, 255, 210 - wave * 80), 3.0, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, anticlockwise from three o'clock, so each arc runs
        // from 10 to 80 degrees.
        painter.drawArc(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)),
                        10 * 16, 70 * 16);
    }
}

// Centres the letters' outline, not their advance width, so spacing after the last letter does not
// push the text left. With a canvas of 175 and an outline 135 wide starting at 3, the shift is 20
// - 3 = 17.
void drawSpacedText(QPainter &painter, const QString &text, const QFont &font, double baseline,
                    double canvasWidth) {
    QPainterPath path;
    path.addText(0.0, 0.0, font, text);
    const QRectF bounds = path.boundingRect();
    painter.save();
    painter.translate((canvasWidth - bounds.width()) / 2.0 - bounds.left(), baseline);
    painter.drawPath(path);
    painter.restore();
}

}  // namespace

QImage drawLogo() {
    constexpr int width = 175;
    QImage canvas(width, 123, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    drawMark(painter, QRectF((width - 54) / 2.0, 6.0, 54.0, 54.0));

    QFont wordFont(QStringLiteral("DejaVu Sans"));
    wordFont.setBold(true);
    wordFont.setPixelSize(31);
    wordFont.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(slateText);
    drawSpacedText(painter, QStringLiteral("KORVEX"), wordFont, 97.0, width);

    QFont tagFont(QStringLiteral("DejaVu Sans"));
    tagFont.setPixelSize(10);
    tagFont.setLetterSpacing(QFont::AbsoluteSpacing, 3.2);
    painter.setBrush(QColor(96, 110, 128));
    drawSpacedText(painter, QStringLiteral("TOUCH SYSTEMS"), tagFont, 115.0, width);

    painter.setPen(QPen(brandBlue, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(22.0, 103.5), QPointF(width - 22.0, 103.5));
    return canvas;
}

}  // namespace korvex::panel
