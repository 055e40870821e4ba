/*
 * Finds the rectangle for a full-screen test and fits a window to it.
 */
#include "panel/testscreenrectangle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "platform/system/displays.h"

namespace korvex::panel {

QRect testScreenRectangle(const model::QWDriverInterface &deviceModel, const QWidget &page) {
    if (const model::DisplayRecord *display =
            deviceModel.displayRecord(deviceModel.currentDisplay())) {
        const platform::DisplayRect &rectangle = display->rectangle;
        // QRect takes a width and a height, so edges of 1920 and 3840 give a width of 1920.
        return QRect(rectangle.left, rectangle.top, rectangle.right - rectangle.left,
                     rectangle.bottom - rectangle.top);
    }
    const QScreen *screen =
        page.screen() != nullptr ? page.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect();
}

void placeFullScreen(QWidget &window, const QRect &rectangle) {
    // Changing the window flags hides a visible window, so callers show it after this call.
    window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window.setGeometry(rectangle);
}

}  // namespace korvex::panel
