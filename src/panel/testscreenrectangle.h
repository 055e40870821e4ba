#pragma once

#include <QRect>

class QWidget;

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

// Where a full-screen test screen goes: the current display's rectangle on the virtual desktop.
// Without a current display the test still runs, on the screen that shows the asking page, so the
// button never does nothing.
QRect testScreenRectangle(const model::QWDriverInterface &deviceModel, const QWidget &page);

// Makes the window a frameless dialog lying exactly over the rectangle.
void placeFullScreen(QWidget &window, const QRect &rectangle);

}  // namespace korvex::panel
