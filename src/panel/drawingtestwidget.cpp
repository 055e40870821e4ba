/*
 * Draws strokes into an off-screen image and copies the exposed part of it to the widget. Press,
 * move and release form one stroke: the press sets lastPoint and drawing, moves add line pieces
 * from lastPoint, and the release adds the last piece and ends it. The image is null until the
 * first resize creates it, so the drawing methods return early before that.
 */
#include "panel/drawingtestwidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace korvex::panel {

namespace {

constexpr int kGridCells = 6;
constexpr int kDotSize = 6;

void drawGrid(QImage &image) {
    QPainter painter(&image);
    painter.setPen(Qt::white);
    // Starts at 1 and stops before 6, so only the five inner lines are drawn; at a width of 300
    // they stand at 50, 100, 150, 200 and 250.
    for (int line = 1; line < kGridCells; ++line) {
        const int x = line * image.width() / kGridCells;
        const int y = line * image.height() / kGridCells;
        painter.drawLine(x, 0, x, image.height() - 1);
        painter.drawLine(0, y, image.width() - 1, y);
    }
}

}  // namespace

const QColor drawingTestWidget::background(240, 240, 240);

drawingTestWidget::drawingTestWidget(QWidget *parent) : QWidget(parent) {
    // Tells Qt that the content stays fixed to the top-left corner, so enlarging the widget need
    // only repaint the newly exposed part.
    setAttribute(Qt::WA_StaticContents);
}

void drawingTestWidget::clearImage() {
    if (image.isNull()) {
        return;
    }
    image.fill(background);
    drawGrid(image);
    update();
}

void drawingTestWidget::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    lastPoint = event->position().toPoint();
    drawing = true;
    drawDot(lastPoint, Qt::green);
}

void drawingTestWidget::mouseMoveEvent(QMouseEvent *event) {
    // The drawing flag keeps out moves whose press did not start a stroke here.
    if ((event->buttons() & Qt::LeftButton) && drawing) {
        drawLineTo(event->position().toPoint());
    }
}

void drawingTestWidget::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !drawing) {
        return;
    }
    const QPoint position = event->position().toPoint();
    // The line comes first so that the red dot lies on top of its end.
    drawLineTo(position);
    drawing = false;
    drawDot(position, Qt::red);
}

void drawingTestWidget::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QRect dirty = event->rect();
    // Image and widget share coordinates, so the same rectangle serves as source and target.
    painter.drawImage(dirty, image, dirty);
}

void drawingTestWidget::resizeEvent(QResizeEvent *event) {
    if (width() > image.width() || height() > image.height()) {
        // Each side grows on its own: a 300 by 200 image in a 250 by 260 window becomes 300 by
        // 260.
        QImage grown(std::max(width(), image.width()), std::max(height(), image.height()),
                     QImage::Format_RGB32);
        grown.fill(background);
        // The temporary painter ends with this statement, before drawGrid opens its own on the
        // same image; an image takes one painter at a time.
        QPainter(&grown).drawImage(QPoint(0, 0), image);
        drawGrid(grown);
        image = grown;
        update();
    }
    QWidget::resizeEvent(event);
}

void drawingTestWidget::drawLineTo(const QPoint &endPoint) {
    if (image.isNull()) {
        return;
    }
    QPainter painter(&image);
    painter.setPen(QPen(penColor, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(lastPoint, endPoint);
    const int margin = penWidth / 2 + 2;
    // normalized handles strokes that run left or up, and the margin, 2 pixels for a pen of width
    // 1, takes in the pen's thickness and round ends.
    update(QRect(lastPoint, endPoint).normalized().adjusted(-margin, -margin, margin, margin));
    lastPoint = endPoint;
}

void drawingTestWidget::drawDot(const QPoint &centre, const QColor &colour) {
    if (image.isNull()) {
        return;
    }
    QPainter painter(&image);
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawEllipse(centre.x() - kDotSize / 2, centre.y() - kDotSize / 2, kDotSize, kDotSize);
    // Ended by hand because repaint calls paintEvent at once, which reads this image.
    painter.end();
    repaint();
}

}  // namespace korvex::panel
