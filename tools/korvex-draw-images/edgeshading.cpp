#include <cmath>

#include "palette.h"
#include "pictures.h"

namespace korvex::panel {

namespace {

constexpr int shadowDepth = 8;
const QColor shadowColour(16, 28, 48);

// 0 at the edge of the inner area, 1 at the shadow's inner end; eased so the shadow reads as
// a soft inset rather than a hard stripe.
double light(int depth) {
    const double position = static_cast<double>(depth) / (shadowDepth - 1);
    return 1.0 - std::pow(1.0 - position, 1.5);
}

QColor blend(double amount) {
    auto mix = [amount](int dark, int bright) {
        return static_cast<int>(std::lround(dark + (bright - dark) * amount));
    };
    return QColor(mix(shadowColour.red(), innerAreaBlue.red()),
                  mix(shadowColour.green(), innerAreaBlue.green()),
                  mix(shadowColour.blue(), innerAreaBlue.blue()));
}

// Distance of a pixel from the outer edge named, counted into the inner area.
int depthFrom(Edge edge, int x, int y) {
    switch (edge) {
        case Edge::Left:
            return x;
        case Edge::Top:
            return y;
        case Edge::Right:
            return shadowDepth - 1 - x;
        case Edge::Bottom:
            return shadowDepth - 1 - y;
    }
    return 0;
}

}  // namespace

QImage drawSolidColour(const QColor &colour) {
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(colour);
    return pixel;
}

QImage drawEdgeShadow(Edge edge) {
    const bool across = edge == Edge::Left || edge == Edge::Right;
    QImage strip(across ? shadowDepth : 1, across ? 1 : shadowDepth, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            strip.setPixelColor(x, y, blend(light(depthFrom(edge, x, y))));
        }
    }
    return strip;
}

QImage drawShadowCorner(Edge vertical, Edge horizontal) {
    // The product of the two strips' light meets each strip exactly where the corner joins it.
    QImage corner(shadowDepth, shadowDepth, QImage::Format_RGB32);
    for (int y = 0; y < shadowDepth; ++y) {
        for (int x = 0; x < shadowDepth; ++x) {
            corner.setPixelColor(
                x, y, blend(light(depthFrom(vertical, x, y)) * light(depthFrom(horizontal, x, y))));
        }
    }
    return corner;
}

}  // namespace korvex::panel
