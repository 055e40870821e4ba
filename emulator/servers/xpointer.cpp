#include "servers/xpointer.h"

#include <poll.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "controller/screenmount.h"
#include "world/world.h"

// Xlib's macros (Status, Bool, None) clash with Qt's names: after every Qt header.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace korvex::emu {

namespace {

constexpr int pollMs = 50;
// While a finger is down the sensor reports every 10 ms, as a held touch does.
constexpr int touchingPollMs = 10;
constexpr unsigned primaryButton = 1;

Display *openDisplay(std::string &error) {
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        error = "cannot open the X display (is DISPLAY set?)";
    }
    return display;
}

// Reads raw button events, which every client may see without a grab, and the pointer's
// position while the button is held.
class PointerInput : public XPointer {
public:
    PointerInput(World &world, Display *display, int opcode)
        : opcode_(opcode), world_(world), display_(display) {
        thread_ = std::thread([this] { run(); });
    }
    ~PointerInput() override {
        stopping_ = true;
        thread_.join();
        XCloseDisplay(display_);
    }
    PointerInput(const PointerInput &) = delete;
    PointerInput &operator=(const PointerInput &) = delete;

    // Asks for the raw events of every master device; opcode is XInput's.
    static bool selectRawEvents(Display *display, int &opcode, std::string &error) {
        int event = 0;
        int errorBase = 0;
        // From 2.1 on the server sends raw events to every client that asks, not only to
        // one that grabs.
        int major = 2;
        int minor = 2;
        if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &errorBase) ||
            XIQueryVersion(display, &major, &minor) != Success) {
            error = "the X server has no XInput 2";
            return false;
        }
        unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(mask, XI_RawButtonPress);
        XISetMask(mask, XI_RawButtonRelease);
        XIEventMask events{XIAllMasterDevices, sizeof mask, mask};
        XISelectEvents(display, DefaultRootWindow(display), &events, 1);
        XFlush(display);
        return true;
    }

private:
    void run() {
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        while (!stopping_) {
            if (XPending(display_) == 0) {
                poll(&connection, 1, touching_ >= 0 ? touchingPollMs : pollMs);
            }
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                handle(event);
            }
            // Raw motion does not come for every kind of pointer device, so the position
            // is also read while the button is held.
            if (touching_ >= 0) {
                move();
            }
        }
        if (touching_ >= 0) {
            std::string ignored;
            world_.release(touching_, ignored);
        }
    }

    void handle(XEvent &event) {
        XGenericEventCookie &cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != opcode_ ||
            !XGetEventData(display_, &cookie)) {
            return;
        }
        const auto *raw = static_cast<const XIRawEvent *>(cookie.data);
        const int type = cookie.evtype;
        const int button = raw->detail;
        XFreeEventData(display_, &cookie);
        if (type == XI_RawButtonPress && button == static_cast<int>(primaryButton)) {
            press();
        } else if (type == XI_RawButtonRelease && button == static_cast<int>(primaryButton)) {
            release();
        }
    }

    bool pointerPosition(int &x, int &y) {
        Window root = 0;
        Window child = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned buttons = 0;
        return XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &windowX,
                             &windowY, &buttons) != 0;
    }

    void press() {
        int x = 0;
        int y = 0;
        if (!pointerPosition(x, y)) {
            return;
        }
        const std::optional<int> controller = world_.controllerMountedAt(x, y);
        std::string error;
        if (!controller) {
            return;
        }
        if (const auto raw = world_.rawOfScreenPoint(*controller, x, y, error)) {
            if (world_.press(*controller, raw->x, raw->y, error)) {
                touching_ = *controller;
                lastX_ = x;
                lastY_ = y;
            }
        }
    }

    void move() {
        int x = 0;
        int y = 0;
        std::string error;
        if (!pointerPosition(x, y) || (x == lastX_ && y == lastY_)) {
            return;
        }
        lastX_ = x;
        lastY_ = y;
        // Off the display the finger has left the glass's edge; it stays where it was.
        if (const auto raw = world_.rawOfScreenPoint(touching_, x, y, error)) {
            world_.move(touching_, raw->x, raw->y, error);
        }
    }

    void release() {
        if (touching_ < 0) {
            return;
        }
        std::string error;
        world_.release(touching_, error);
        touching_ = -1;
    }

    int opcode_;
    World &world_;
    Display *display_;
    std::atomic<bool> stopping_{false};
    int touching_ = -1;
    int lastX_ = 0;
    int lastY_ = 0;
    std::thread thread_;
};

// Plays the driver's pointer through XTest. The world reports placements under its lock;
// they are queued and played here, so X never runs inside the world.
class PointerOutput : public XPointer {
public:
    PointerOutput(World &world, Display *display)
        : world_(world),
          display_(display),
          width_(DisplayWidth(display, DefaultScreen(display))),
          height_(DisplayHeight(display, DefaultScreen(display))) {
        thread_ = std::thread([this] { run(); });
        world_.setPointerListener([this](const PointerPlacement &placement) { queue(placement); },
                                  width_, height_);
    }
    ~PointerOutput() override {
        world_.setPointerListener(nullptr, 0, 0);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        arrived_.notify_one();
        thread_.join();
        XCloseDisplay(display_);
    }
    PointerOutput(const PointerOutput &) = delete;
    PointerOutput &operator=(const PointerOutput &) = delete;

private:
    void queue(const PointerPlacement &placement) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            placements_.push_back(placement);
        }
        arrived_.notify_one();
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            arrived_.wait(lock, [this] { return stopping_ || !placements_.empty(); });
            if (stopping_) {
                break;
            }
            const PointerPlacement placement = placements_.front();
            placements_.pop_front();
            lock.unlock();
            play(placement);
            lock.lock();
        }
        if (buttonDown_) {
            XTestFakeButtonEvent(display_, primaryButton, False, CurrentTime);
            XFlush(display_);
        }
    }

    void play(const PointerPlacement &placement) {
        const int x = static_cast<int>(std::lround(placement.x * (width_ - 1)));
        const int y = static_cast<int>(std::lround(placement.y * (height_ - 1)));
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
        if (placement.down != buttonDown_) {
            XTestFakeButtonEvent(display_, primaryButton, placement.down ? True : False,
                                 CurrentTime);
            buttonDown_ = placement.down;
        }
        XFlush(display_);
    }

    World &world_;
    Display *display_;
    int width_;
    int height_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<PointerPlacement> placements_;
    bool stopping_ = false;
    bool buttonDown_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<XPointer> XPointer::startInput(World &world, std::string &error) {
    Display *display = openDisplay(error);
    if (display == nullptr) {
        return nullptr;
    }
    int opcode = 0;
    if (!PointerInput::selectRawEvents(display, opcode, error)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<PointerInput>(world, display, opcode);
}

std::unique_ptr<XPointer> XPointer::startOutput(World &world, std::string &error) {
    Display *display = openDisplay(error);
    if (display == nullptr) {
        return nullptr;
    }
    int event = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event, &errorBase, &major, &minor)) {
        error = "the X server has no XTest";
        XCloseDisplay(display);
        return nullptr;
    }
    return std::make_unique<PointerOutput>(world, display);
}

}  // namespace korvex::emu
