#include "app/runwindow.h"

#include <cstdlib>

namespace korvex::app {

namespace {

// The run's window while one is held; the process has one run at a time.
RunWindow *heldRun = nullptr;

extern "C" void tearDownOnExit() {
    if (heldRun != nullptr) {
        heldRun->tearDown();
    }
}

}  // namespace

RunWindow::RunWindow() {
    static const bool registered = std::atexit(tearDownOnExit) == 0;
    static_cast<void>(registered);
    heldRun = this;
}

RunWindow::~RunWindow() {
    tearDown();
    if (heldRun == this) {
        heldRun = nullptr;
    }
}

void RunWindow::hold(std::unique_ptr<QWidget> window) {
    window_ = std::move(window);
}

void RunWindow::tearDown() {
    // Taken out before it goes, so that a tear-down reached again on the way finds nothing.
    std::unique_ptr<QWidget> window = std::move(window_);
    window.reset();
}

}  // namespace korvex::app
