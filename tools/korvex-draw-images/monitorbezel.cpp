/*
 * Draws the sides and corners of a monitor frame by computing each pixel, without a painter. Each
 * piece supplies a function that turns a point into its depth below the frame's outer edge. The
 * shared shading loop samples that function, looks the colour up by depth and averages the
 * samples. A negative depth means outside the frame, and this is how the rounded corners become
 * transparent.
 */
#include <algorithm>
#include <cmath>

#include "pictures.h"

namespace korvex::panel {

namespace {

constexpr int thickness = 20;
constexpr double cornerRadius = 12.0;
constexpr int samplesPerAxis = 4;

struct Rgb {
    double red, green, blue;
};

// The amount is not clamped; callers keep it between 0 and 1.
Rgb mix(const Rgb &from, const Rgb &to, double amount) {
    return {from.red + (to.red - from.red) * amount, from.green + (to.green - from.green) * amount,
            from.blue + (to.blue - from.blue) * amount};
}

// The bezel's colour depends only on the distance from its outer edge, so sides and corners
// meet without a seam and the sides can be stretched along their length.
Rgb bezelColour(double depth) {
    const Rgb rim{104, 112, 123}, bodyOuter{64, 70, 80}, bodyInner{33, 37, 43}, chamfer{50, 56, 64},
        lip{10, 12, 15};
    if (depth < 1.2) {
        return mix(rim, bodyOuter, depth / 1.2);
    }
    // The divisor is the width of the band, 15.0 - 1.2, so the colour runs on without a jump.
    // Depth 8.1 gives 6.9 / 13.8 = 0.5, halfway between the two body colours. Change a limit and
    // its divisor together.
    if (depth < 15.0) {
        return mix(bodyOuter, bodyInner, (depth - 1.2) / 13.8);
    }
    if (depth < 18.0) {
        return mix(bodyInner, chamfer, (depth - 15.0) / 3.0);
    }
    // From depth 18 on the colour is flat, with a deliberate-looking hard step from the chamfer.
    return lip;
}

// Depth of a point of a top-left corner piece: round outside, square towards the screen.
double cornerDepth(double x, double y) {
    // Point (1, 1) gives 12 - 15.56 = -3.56, outside the curve; (6, 6) gives 3.51. Where x or y
    // reaches the radius, both formulas agree, so the arc runs into the straight edges without a
    // step.
    if (x < cornerRadius && y < cornerRadius) {
        return cornerRadius - std::hypot(cornerRadius - x, cornerRadius - y);
    }
    return std::min(x, y);
}

template <typename DepthOf>
QImage shade(int width, int height, DepthOf depthOf) {
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum{0, 0, 0};
            int covered = 0;
            for (int sy = 0; sy < samplesPerAxis; ++sy) {
                for (int sx = 0; sx < samplesPerAxis; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid in the pixel, at offsets 0.125,
                    // 0.375, 0.625 and 0.875.
                    const double depth =
                        depthOf(x + (sx + 0.5) / samplesPerAxis, y + (sy + 0.5) / samplesPerAxis);
                    if (depth < 0.0) {
                        continue;
                    }
                    const Rgb colour = bezelColour(depth);
                    sum = {sum.red + colour.red, sum.green + colour.green, sum.blue + colour.blue};
                    ++covered;
                }
            }
            // Also keeps the averages below from dividing by zero.
            if (covered == 0) {
                picture.setPixelColor(x, y, Qt::transparent);
                continue;
            }
            // Coverage goes into alpha only: 8 of 16 samples give 127. The colour is averaged over
            // the covered samples, because this format is not premultiplied and dividing by 16
            // would darken the curve.
            const int alpha = covered * 255 / (samplesPerAxis * samplesPerAxis);
            picture.setPixelColor(x, y,
                                  QColor(static_cast<int>(std::lround(sum.red / covered)),
                                         static_cast<int>(std::lround(sum.green / covered)),
                                         static_cast<int>(std::lround(sum.blue / covered)), alpha));
        }
    }
    return picture;
}

}  // namespace

QImage drawBezelSide(Edge edge) {
    switch (edge) {
        case Edge::Left:
            return shade(thickness, 253, [](double x, double) { return x; });
        case Edge::Right:
            return shade(thickness, 253, [](double x, double) { return thickness - x; });
        case Edge::Top:
            return shade(320, thickness, [](double, double y) { return y; });
        case Edge::Bottom:
            return shade(320, thickness, [](double, double y) { return thickness - y; });
    }
    return {};
}

QImage drawBezelCorner(Edge vertical, Edge horizontal) {
    const bool right = horizontal == Edge::Right;
    const bool bottom = vertical == Edge::Bottom;
    // Mirrors the point into the top-left piece, so one depth function serves all four corners.
    return shade(thickness, thickness, [right, bottom](double x, double y) {
        return cornerDepth(right ? thickness - x : x, bottom ? thickness - y : y);
    });
}

}  // namespace korvex::panel
