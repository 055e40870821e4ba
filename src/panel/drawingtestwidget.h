#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

namespace korvex::panel {

// The canvas of the drawing test: strokes from a finger or the mouse on a light grey sheet with
// a white grid, a green dot where a stroke starts and a red one where it ends. The canvas grows
// with the window and never shrinks, so a picture survives any resizing.
class drawingTestWidget : public QWidget {
    Q_OBJECT

public:
    static const QColor background;

    explicit drawingTestWidget(QWidget *parent = nullptr);

    const QImage &canvas() const { return image; }
    bool isDrawing() const { return drawing; }

public slots:
    void clearImage();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawLineTo(const QPoint &endPoint);
    void drawDot(const QPoint &centre, const QColor &colour);

    QImage image;
    int penWidth = 1;
    QColor penColor = Qt::black;
    bool drawing = false;
    QPoint lastPoint;
};

}  // namespace korvex::panel
