#pragma once

#include <QImage>

namespace korvex::panel {

// Each function draws one picture of the program's resources at its final size.

QImage drawTouchTarget(int frame);  // frame 0, 1 or 2 of the pulsing target
QImage drawPreviewTarget();
QImage drawCalibrationBackgroundPattern();

enum class ClickState { Normal, Left, Right };
QImage drawClickPicture(ClickState state);

enum class Edge { Left, Top, Right, Bottom };
QImage drawEdgeHandle(Edge edge);
QImage drawEdgeShadow(Edge edge);
QImage drawShadowCorner(Edge vertical, Edge horizontal);  // e.g. (Top, Left)
QImage drawBezelSide(Edge edge);
QImage drawBezelCorner(Edge vertical, Edge horizontal);
QImage drawSolidColour(const QColor &colour);

QImage drawLogo();

}  // namespace korvex::panel
