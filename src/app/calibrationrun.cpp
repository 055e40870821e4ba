#include "app/calibrationrun.h"

#include <QGridLayout>

#include "calscreen/calibrationwidget.h"
#include "model/qwdriverinterface.h"

namespace korvex::app {

namespace {

constexpr int calibrationMode = 0;
constexpr int linearizationMode = 1;
constexpr int alignmentMode = 2;

int modeOf(const CommandLineState &state) {
    if (state.alignmentRequested) {
        return alignmentMode;
    }
    return state.linearizationRequested ? linearizationMode : calibrationMode;
}

}  // namespace

std::unique_ptr<QDialog> buildCalibrationWindow(model::QWDriverInterface &model,
                                                const CommandLineState &state) {
    auto window = std::make_unique<QDialog>();
    auto *screen = new calscreen::calibrationWidget(window.get(), &model);
    auto *layout = new QGridLayout;

    screen->setPointCount(state.pointCount);
    screen->setInset(state.insetGiven ? state.inset
                                      : static_cast<int>(model.defaultInset(
                                            static_cast<uint32_t>(state.pointCount))));
    // A number that names no display falls back to the first one.
    const int display = state.displayFound ? state.displayIndex : 0;
    model.setCurrentDisplay(display);
    screen->setCalibrationMode(modeOf(state));
    screen->setVerificationEnabled(false);

    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen, 0, 0);
    window->setLayout(layout);
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (const model::DisplayRecord *record = model.displayRecord(display)) {
        const platform::DisplayRect &rectangle = record->rectangle;
        window->setGeometry(rectangle.left, rectangle.top, rectangle.right - rectangle.left,
                            rectangle.bottom - rectangle.top);
    }
    window->setWindowTitle(QStringLiteral("CalWindow"));
    screen->setFocus();
    window->show();
    return window;
}

}  // namespace korvex::app
