#pragma once

#include <QWidget>
#include <memory>

namespace korvex::app {

// The window a run shows: the control panel or the command-line calibration window. Tearing it
// down gives the touch screens back, since its pages, prompts and screens leave calibration
// mode and restore the touch sound as they go. That happens when the run returns, whether its
// window closed or a signal ended it, and also when the process ends without returning: the
// toolkit calls exit() when the connection to the display server is lost, and the window is
// then torn down on the way out.
class RunWindow {
public:
    RunWindow();
    ~RunWindow();
    RunWindow(const RunWindow &) = delete;
    RunWindow &operator=(const RunWindow &) = delete;

    void hold(std::unique_ptr<QWidget> window);
    void tearDown();

private:
    std::unique_ptr<QWidget> window_;
};

}  // namespace korvex::app
