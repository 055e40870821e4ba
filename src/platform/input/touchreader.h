#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/input/touchframes.h"
#include "platform/system/uniquefd.h"

struct libevdev;

namespace korvex::platform::input {

// A controller's touch screen (an evdev event node), grabbed while it is open so that
// its raw touches reach no one else, the desktop included.
class TouchReader {
public:
    struct Range {
        int minimum = 0;
        int maximum = 0;
    };

    // Opens the node non-blocking and grabs it. Fails when the node is no touch screen
    // (not INPUT_PROP_DIRECT, no X/Y axes, no contact) or another program holds the grab.
    static std::unique_ptr<TouchReader> open(const std::string &eventNode, std::string &error);
    ~TouchReader();
    TouchReader(const TouchReader &) = delete;
    TouchReader &operator=(const TouchReader &) = delete;

    // Readable (poll for POLLIN) when events wait; -1 once closed.
    int fd() const { return fd_.get(); }
    bool closed() const { return !fd_.valid(); }
    const std::string &name() const { return name_; }
    // The raw range the device reports, from its axis information.
    Range xRange() const { return x_; }
    Range yRange() const { return y_; }

    // Appends the samples of what waits, without blocking. When the device has gone
    // (unplugged, or an error on read), a finger on the glass lifts at its last position,
    // the reader closes and `error` says why.
    void read(std::vector<TouchSample> &samples, std::string &error);

private:
    TouchReader(UniqueFd fd, libevdev *device, TouchFrames frames);
    void resynchronise(std::vector<TouchSample> &samples);
    void close(std::vector<TouchSample> &samples);

    UniqueFd fd_;
    libevdev *device_;
    TouchFrames frames_;
    TouchFrames::Axes axes_;
    std::string name_;
    Range x_;
    Range y_;
};

}  // namespace korvex::platform::input
