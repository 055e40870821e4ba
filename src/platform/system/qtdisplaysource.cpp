#include "platform/system/displays.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStyleHints>

namespace korvex::platform {

namespace {

DisplayRect toDisplayRect(const QRect &rectangle) {
    // QRect's right() and bottom() are the last pixel inside; the display record
    // holds the first pixel past the edge.
    return DisplayRect{rectangle.x(), rectangle.y(), rectangle.x() + rectangle.width(),
                       rectangle.y() + rectangle.height()};
}

int rotationDegrees(const QScreen &screen) {
    const int angle = screen.angleBetween(screen.nativeOrientation(), screen.orientation());
    return ((angle % 360) + 360) % 360;
}

}  // namespace

std::vector<DisplayInfo> QtDisplaySource::displays() {
    std::vector<DisplayInfo> result;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens()) {
        DisplayInfo display;
        display.deviceName = screen->name().toStdString();
        display.rectangle = toDisplayRect(screen->geometry());
        display.primary = screen == primary;
        display.orientationDegrees = rotationDegrees(*screen);
        result.push_back(display);
    }
    return result;
}

DisplayRect QtDisplaySource::virtualDesktop() {
    QRect bounds;
    for (const QScreen *screen : QGuiApplication::screens()) {
        bounds = bounds.united(screen->geometry());
    }
    return toDisplayRect(bounds);
}

int QtDisplaySource::doubleClickDistance() {
    return QGuiApplication::styleHints()->mouseDoubleClickDistance();
}

int QtDisplaySource::doubleClickTimeMs() {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

}  // namespace korvex::platform
