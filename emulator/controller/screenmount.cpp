/*
 * Turns a touch on the virtual desktop into the raw values an uncalibrated sensor would report.
 * mountCovers settles whether the point counts at all; rawOfScreenPoint then measures it from the
 * display's centre, rotates it, scales it to the display, bends it and adds noise.
 */
#include "controller/screenmount.h"

#include <cmath>

namespace korvex::emu {

bool mountCovers(const ScreenMount &mount, double x, double y) {
    return mount.mounted && x >= mount.x && y >= mount.y && x <= mount.x + mount.width &&
           y <= mount.y + mount.height;
}

std::optional<driver::MappedPoint> rawOfScreenPoint(const ScreenMount &mount, double x, double y,
                                                    NoiseOffset noise) {
    if (!mountCovers(mount, x, y)) {
        return std::nullopt;
    }
    const double width = mount.width;
    const double height = mount.height;
    const double fromCentreX = x - (mount.x + width / 2);
    const double fromCentreY = y - (mount.y + height / 2);
    const double angle = mount.rotationDegrees * M_PI / 180.0;
    // Turned in pixels, so that the turn is a rotation and not a shear.
    const double turnedX = fromCentreX * std::cos(angle) - fromCentreY * std::sin(angle);
    const double turnedY = fromCentreX * std::sin(angle) + fromCentreY * std::cos(angle);
    // -0.5 .. 0.5 from edge to edge.
    const double u = turnedX / width;
    // u and v are taken after the turn, so with a rotation a covered corner can exceed 0.5; the
    // final rounding clamps what that pushes out of range.
    const double v = turnedY / height;
    // The factor is 1 at the centre and grows outwards: nonlinearity 0.04 gives 1.01 at the middle
    // of an unrotated edge (u 0.5, v 0) and 1.02 in a corner.
    const double distortion = 1.0 + mount.nonlinearity * (u * u + v * v);
    // rawLeft may be larger than rawRight: the difference turns negative and the axis runs
    // mirrored.
    const double rawX = (mount.rawLeft + mount.rawRight) / 2 +
                        (mount.rawRight - mount.rawLeft) * u * distortion + noise.x;
    const double rawY = (mount.rawTop + mount.rawBottom) / 2 +
                        (mount.rawBottom - mount.rawTop) * v * distortion + noise.y;
    return driver::MappedPoint{driver::roundToRange(rawX), driver::roundToRange(rawY)};
}

}  // namespace korvex::emu
