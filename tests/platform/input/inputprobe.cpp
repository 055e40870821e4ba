// korvex-input-probe: drives the input platform classes and the devices they meet from
// shell tests in the kernel lane. Commands that make a device read lines from standard
// input ("move X Y", "press left X Y", "down X Y", "up", ...) and end when it closes.
//
//   korvex-input-probe pointer NAME           the driver's pointer (PointerOutput)
//   korvex-input-probe touchscreen NAME MAX   a uinput touch screen, axes 0..MAX
//   korvex-input-probe uhid NAME PRODUCT      a HID touch screen of vendor 0x2B6F via /dev/uhid
//   korvex-input-probe read NODE              samples through TouchReader
//   korvex-input-probe watch                  changes through ControllerWatcher
#include <fcntl.h>
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/controllerwatcher.h"
#include "platform/input/pointeroutput.h"
#include "platform/input/touchreader.h"

namespace {

using namespace korvex::platform::input;

// Writes to stderr, so the stdout that the tests read holds only regular output. Returning 1 lets
// a caller finish with "return fail(...)" and pass that on as the exit status.
int fail(const std::string &message) {
    std::fprintf(stderr, "korvex-input-probe: %s\n", message.c_str());
    return 1;
}

// Calls `handle` with each line of standard input, and `other` whenever `fd` is readable.
template <typename Line, typename Other>
void serve(int fd, Line handle, Other other) {
    // Holds text until its newline arrives. A line may span two reads, such as "mo" and then "ve 1
    // 2\n", and one read may bring several lines. Text without a final newline is not handled when
    // input closes.
    std::string buffer;
    while (true) {
        // Built afresh each round, so that after an interrupted poll revents is still zero and
        // neither branch below runs on old results.
        pollfd pollers[2] = {{STDIN_FILENO, POLLIN, 0}, {fd, POLLIN, 0}};
        // A negative fd means there is no device to watch, and then only the first entry is passed
        // to poll.
        if (::poll(pollers, fd >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) {
            return;
        }
        if (fd >= 0 && (pollers[1].revents & POLLIN)) {
            other();
        }
        // A closed pipe may report POLLHUP without POLLIN. Reading in that case too yields 0 and
        // ends the loop; otherwise poll would return at once, again and again.
        if (pollers[0].revents & (POLLIN | POLLHUP)) {
            char chunk[256];
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) {
                return;
            }
            buffer.append(chunk, static_cast<size_t>(got));
            for (size_t end; (end = buffer.find('\n')) != std::string::npos;) {
                handle(buffer.substr(0, end));
                buffer.erase(0, end + 1);
            }
        }
    }
}

// Creates the pointer, prints its event node so that a test can open it, then answers "ok" or
// "failed" to each line. The object lives until input closes.
int pointer(const std::string &name) {
    std::string error;
    auto output = PointerOutput::create(name, "/dev/uinput", error);
    if (!output) {
        return fail(error);
    }
    std::printf("node %s\n", output->eventNode().c_str());
    serve(
        -1,
        [&](const std::string &line) {
            std::istringstream words(line);
            std::string verb, button;
            int x = 0, y = 0;
            words >> verb;
            // "move 10 20" has no button word, whereas "press left 10 20" does. Reading one for
            // move would swallow the x coordinate.
            if (verb != "move") {
                words >> button;
            }
            words >> x >> y;
            // Any word other than "right" means the left button, and below any verb other than
            // move or press means release.
            const auto which =
                button == "right" ? PointerOutput::Button::Right : PointerOutput::Button::Left;
            const bool done = verb == "move"    ? output->moveTo(x, y)
                              : verb == "press" ? output->press(which, x, y)
                                                : output->release(which, x, y);
            std::printf("%s\n", done ? "ok" : "failed");
        },
        [] {});
    return 0;
}

// A touch screen as a test source: what the kernel's HID drivers make of a real one.
int touchscreen(const std::string &name, int maximum) {
    libevdev *device = libevdev_new();
    libevdev_set_name(device, name.c_str());
    libevdev_set_id_bustype(device, BUS_USB);
    // The fields are value, minimum, maximum, fuzz, flat and resolution, so both axes run from 0
    // to maximum.
    const input_absinfo axis{0, 0, maximum, 0, 0, 0};
    libevdev_enable_event_code(device, EV_ABS, ABS_X, &axis);
    libevdev_enable_event_code(device, EV_ABS, ABS_Y, &axis);
    libevdev_enable_event_code(device, EV_KEY, BTN_TOUCH, nullptr);
    // Marks the device as one touched directly on the screen, the same property bit the controller
    // tests express as mask 2.
    libevdev_enable_property(device, INPUT_PROP_DIRECT);
    libevdev_uinput *uinput = nullptr;
    // In managed mode libevdev opens /dev/uinput itself and closes it again in
    // libevdev_uinput_destroy, so there is no descriptor to keep here.
    if (libevdev_uinput_create_from_device(device, LIBEVDEV_UINPUT_OPEN_MANAGED, &uinput) < 0) {
        return fail("cannot create the touch screen");
    }
    std::printf("node %s\n", libevdev_uinput_get_devnode(uinput));
    serve(
        -1,
        [&](const std::string &line) {
            std::istringstream words(line);
            std::string verb;
            int x = 0, y = 0;
            words >> verb >> x >> y;
            // "up" carries no coordinates; skipping the axes keeps the zeros in x and y from
            // moving the finger to the corner as it lifts.
            if (verb != "up") {
                libevdev_uinput_write_event(uinput, EV_ABS, ABS_X, x);
                libevdev_uinput_write_event(uinput, EV_ABS, ABS_Y, y);
            }
            // Every verb except "up" counts as touching, so "down" and "move" send the same
            // events. The SYN_REPORT that follows closes the frame, and readers take position and
            // touch state together.
            libevdev_uinput_write_event(uinput, EV_KEY, BTN_TOUCH, verb != "up");
            libevdev_uinput_write_event(uinput, EV_SYN, SYN_REPORT, 0);
            std::printf("ok\n");
        },
        [] {});
    libevdev_uinput_destroy(uinput);
    libevdev_free(device);
    return 0;
}

// One finger of a digitizer touch screen (report 1: tip, contact ID, X, Y 0..4095, contact
// count) and its contact count maximum (feature report 2), which hid-multitouch reads.
const unsigned char kTouchScreenDescriptor[] = {
    0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x22, 0xA1, 0x02, 0x09, 0x42,
    0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0x75, 0x07, 0x81, 0x03,
    0x09, 0x51, 0x75, 0x08, 0x25, 0x0F, 0x81, 0x02, 0x05, 0x01, 0x26, 0xFF, 0x0F, 0x75,
    0x10, 0x09, 0x30, 0x81, 0x02, 0x09, 0x31, 0x81, 0x02, 0xC0, 0x05, 0x0D, 0x09, 0x54,
    0x25, 0x01, 0x75, 0x08, 0x81, 0x02, 0x85, 0x02, 0x09, 0x55, 0xB1, 0x02, 0xC0,
};

// uhid takes one whole event per write, so a short count is treated as failure just like an error.
bool writeEvent(int fd, const uhid_event &event) {
    return ::write(fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
}

// Registers a HID device through /dev/uhid and then plays its hardware: lines from input become
// reports, and requests from the kernel are answered on the same descriptor. Both run inside one
// serve loop, so a request can be answered while no line is coming in.
int uhid(const std::string &name, unsigned product) {
    const int fd = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return fail(std::string("/dev/uhid: ") + std::strerror(errno));
    }
    uhid_event create{};
    create.type = UHID_CREATE2;
    // snprintf cuts a long name to the size of the field and still terminates it.
    std::snprintf(reinterpret_cast<char *>(create.u.create2.name), sizeof create.u.create2.name,
                  "%s", name.c_str());
    create.u.create2.rd_size = sizeof kTouchScreenDescriptor;
    create.u.create2.bus = BUS_USB;
    create.u.create2.vendor = 0x2B6F;
    create.u.create2.product = product;
    create.u.create2.version = 0x0100;
    std::memcpy(create.u.create2.rd_data, kTouchScreenDescriptor, sizeof kTouchScreenDescriptor);
    if (!writeEvent(fd, create)) {
        return fail("cannot create the uhid device");
    }
    std::printf("created\n");
    // Kept outside the handler so that they survive between lines: "up" sends the last position
    // again, with the touch flags cleared.
    int x = 0;
    int y = 0;
    serve(
        fd,
        [&](const std::string &line) {
            std::istringstream words(line);
            std::string verb;
            words >> verb;
            if (verb != "up") {
                words >> x >> y;
            }
            uhid_event input{};
            input.type = UHID_INPUT2;
            // Report id 1, tip, contact id 0, x and y with the low byte first, then the contact
            // count. "down 1000 2" gives 1, 1, 0, E8, 03, 02, 00, 1. The order must follow the
            // input report in kTouchScreenDescriptor.
            const unsigned char report[] = {1,
                                            verb != "up",
                                            0,
                                            static_cast<unsigned char>(x),
                                            static_cast<unsigned char>(x >> 8),
                                            static_cast<unsigned char>(y),
                                            static_cast<unsigned char>(y >> 8),
                                            verb != "up"};
            input.u.input2.size = sizeof report;
            std::memcpy(input.u.input2.data, report, sizeof report);
            std::printf("%s\n", writeEvent(fd, input) ? "ok" : "failed");
        },
        [&] {
            uhid_event event{};
            // The global read is named explicitly because this file has its own function called
            // read.
            if (::read(fd, &event, sizeof event) <= 0) {
                return;
            }
            if (event.type == UHID_GET_REPORT) {
                uhid_event reply{};
                reply.type = UHID_GET_REPORT_REPLY;
                // The reply must carry the id of the request, which is how the kernel pairs the
                // two.
                reply.u.get_report_reply.id = event.u.get_report.id;
                // Feature report 2 answers with its report id and a contact maximum of 1. Any
                // other report number gets EIO, so the requester is refused at once and not left
                // waiting for a reply.
                if (event.u.get_report.rnum == 2) {
                    reply.u.get_report_reply.size = 2;
                    reply.u.get_report_reply.data[0] = 2;
                    reply.u.get_report_reply.data[1] = 1;
                } else {
                    reply.u.get_report_reply.err = EIO;
                }
                writeEvent(fd, reply);
            } else if (event.type == UHID_SET_REPORT) {
                // Acknowledges the request without applying anything; err stays 0 from the
                // initialiser, which reports success.
                uhid_event reply{};
                reply.type = UHID_SET_REPORT_REPLY;
                reply.u.set_report_reply.id = event.u.set_report.id;
                writeEvent(fd, reply);
            }
        });
    uhid_event destroy{};
    destroy.type = UHID_DESTROY;
    writeEvent(fd, destroy);
    ::close(fd);
    return 0;
}

// Prints the axis ranges, then one line per sample until the reader reports itself closed. Unlike
// the other commands that keep running, it does not watch standard input, so the end has to come
// from the device.
int read(const std::string &node) {
    std::string error;
    auto reader = TouchReader::open(node, error);
    if (!reader) {
        return fail(error);
    }
    std::printf("range %d %d %d %d\n", reader->xRange().minimum, reader->xRange().maximum,
                reader->yRange().minimum, reader->yRange().maximum);
    while (!reader->closed()) {
        pollfd poller{reader->fd(), POLLIN, 0};
        ::poll(&poller, 1, -1);
        // A new vector for each round, so samples already printed do not appear again.
        std::vector<TouchSample> samples;
        reader->read(samples, error);
        for (const TouchSample &sample : samples) {
            std::printf("sample %d %d %s\n", sample.x, sample.y, sample.down ? "down" : "up");
        }
    }
    std::printf("closed: %s\n", error.c_str());
    return 0;
}

int watch() {
    std::string error;
    auto watcher = ControllerWatcher::start(ControllerWatcher::EventSource::Automatic, error);
    if (!watcher) {
        return fail(error);
    }
    // Indexed by the numeric value of change.kind, so the order here has to follow that
    // enumeration.
    static const char *const kinds[] = {"arrived", "changed", "removed"};
    const auto report = [&] {
        for (const auto &change : watcher->readChanges()) {
            const ControllerDevice &device = change.device;
            std::printf("%s port=%s hidraw=%s touch=%s product=%04x version=%04x usb=%d name=%s\n",
                        kinds[static_cast<int>(change.kind)], device.port.c_str(),
                        device.hidrawNode.c_str(), device.touchNode.c_str(), device.productId,
                        device.version, device.viaUsb ? 1 : 0, device.name.c_str());
        }
    };
    // Called once before waiting, so changes already available after the start are printed without
    // depending on the descriptor becoming readable.
    report();
    // Input lines are ignored here, but closing standard input still ends the command.
    serve(
        watcher->fd(), [](const std::string &) {}, report);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    // Lines go out as they happen: the tests read them while the probe runs.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Skips the program name, so args[0] is the command. The number of arguments must match
    // exactly; a missing or extra one falls through to the error at the end.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "pointer") {
        return pointer(args[1]);
    }
    if (args.size() == 3 && args[0] == "touchscreen") {
        return touchscreen(args[1], std::atoi(args[2].c_str()));
    }
    if (args.size() == 3 && args[0] == "uhid") {
        // Base 0 lets the product be written as 0x0001 or 1; a leading zero alone means octal, so
        // 010 is 8.
        return uhid(args[1], static_cast<unsigned>(std::strtoul(args[2].c_str(), nullptr, 0)));
    }
    if (args.size() == 2 && args[0] == "read") {
        return read(args[1]);
    }
    if (args.size() == 1 && args[0] == "watch") {
        return watch();
    }
    return fail("unknown command; see the head of inputprobe.cpp");
}
