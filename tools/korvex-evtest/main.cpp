// korvex-evtest: finds an input device by name and prints its capabilities or its events,
// one per line, so that shell tests can check what a driver's devices report.
#include <dirent.h>
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char *kUsage =
    "usage: korvex-evtest find NAME [--wait SECONDS]\n"
    "       korvex-evtest info NODE\n"
    "       korvex-evtest read NODE [--grab] [--count N] [--wait SECONDS]\n";

// Owns the descriptor and the libevdev handle, so the early returns below need no cleanup.
// libevdev does not close the descriptor itself, and freeing a null handle does nothing.
struct Device {
    int fd = -1;
    libevdev *evdev = nullptr;
    ~Device() {
        libevdev_free(evdev);
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Non-blocking mode matters to read(): a drained device then gives -EAGAIN instead of blocking
// inside libevdev. After a failure, whatever was opened is released by the Device destructor.
bool openDevice(const std::string &node, Device &device) {
    device.fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return device.fd >= 0 && libevdev_new_from_fd(device.fd, &device.evdev) == 0;
}

std::vector<std::string> eventNodes() {
    std::vector<std::string> nodes;
    if (DIR *folder = ::opendir("/dev/input")) {
        while (const dirent *entry = ::readdir(folder)) {
            // Skips the other entries, such as the by-id folder and the older mouse nodes. If the
            // folder cannot be opened, the list is empty.
            if (std::strncmp(entry->d_name, "event", 5) == 0) {
                nodes.push_back(std::string("/dev/input/") + entry->d_name);
            }
        }
        ::closedir(folder);
    }
    return nodes;
}

// Needs an exact name match. Among devices with the same name, the first in directory order wins,
// and that order is not sorted. Nodes that cannot be opened are passed over.
std::optional<std::string> findByName(const std::string &name) {
    for (const std::string &node : eventNodes()) {
        Device device;
        if (openDevice(node, device) && name == libevdev_get_name(device.evdev)) {
            return node;
        }
    }
    return std::nullopt;
}

int find(const std::string &name, double waitSeconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (true) {
        if (const auto node = findByName(name)) {
            std::printf("%s\n", node->c_str());
            return 0;
        }
        // Checked after the scan, so a wait of 0 still looks once. With 0.12 s the scans start at
        // about 0, 50, 100 and 150 ms, the last one just past the deadline.
        if (std::chrono::steady_clock::now() >= deadline) {
            std::fprintf(stderr, "korvex-evtest: no input device named \"%s\"\n", name.c_str());
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// libevdev returns null for codes it has no name for, and passing null to %s is undefined.
const char *nameOr(const char *name, const char *fallback) {
    return name ? name : fallback;
}

int info(const std::string &node) {
    Device device;
    if (!openDevice(node, device)) {
        std::fprintf(stderr, "korvex-evtest: %s: %s\n", node.c_str(), std::strerror(errno));
        return 1;
    }
    libevdev *evdev = device.evdev;
    std::printf("name %s\n", libevdev_get_name(evdev));
    std::printf("id bus 0x%04x vendor 0x%04x product 0x%04x version 0x%04x\n",
                libevdev_get_id_bustype(evdev), libevdev_get_id_vendor(evdev),
                libevdev_get_id_product(evdev), libevdev_get_id_version(evdev));
    for (unsigned property = 0; property <= INPUT_PROP_MAX; ++property) {
        if (libevdev_has_property(evdev, property)) {
            std::printf("property %s\n", nameOr(libevdev_property_get_name(property), "?"));
        }
    }
    // Prints a line for each axis that the device declares, with its range, such as "abs ABS_X 0
    // 4095".
    for (unsigned code = 0; code <= ABS_MAX; ++code) {
        if (libevdev_has_event_code(evdev, EV_ABS, code)) {
            std::printf("abs %s %d %d\n", nameOr(libevdev_event_code_get_name(EV_ABS, code), "?"),
                        libevdev_get_abs_minimum(evdev, code),
                        libevdev_get_abs_maximum(evdev, code));
        }
    }
    for (unsigned code = 0; code <= KEY_MAX; ++code) {
        if (libevdev_has_event_code(evdev, EV_KEY, code)) {
            std::printf("key %s\n", nameOr(libevdev_event_code_get_name(EV_KEY, code), "?"));
        }
    }
    return 0;
}

// The microseconds are padded to six digits so that the time reads as a decimal: 12 s and 345 us
// print as 12.000345.
void printEvent(const input_event &event) {
    std::printf("%ld.%06ld %s %s %d\n", static_cast<long>(event.input_event_sec),
                static_cast<long>(event.input_event_usec),
                nameOr(libevdev_event_type_get_name(event.type), "?"),
                nameOr(libevdev_event_code_get_name(event.type, event.code), "?"), event.value);
}

// Prints events until count is reached. Returns 0 when done, 1 when the device cannot be opened or
// grabbed, 2 when it stays quiet for the wait time and 3 when reading fails. A negative count has
// no limit.
int read(const std::string &node, bool grab, long count, double waitSeconds) {
    Device device;
    if (!openDevice(node, device)) {
        std::fprintf(stderr, "korvex-evtest: %s: %s\n", node.c_str(), std::strerror(errno));
        return 1;
    }
    // A grab keeps events from other readers, such as the desktop, until the handle goes away.
    if (grab && libevdev_grab(device.evdev, LIBEVDEV_GRAB) != 0) {
        std::fprintf(stderr, "korvex-evtest: %s: cannot grab it\n", node.c_str());
        return 1;
    }
    // The same clock as the drivers' own timestamps and as CLOCK_MONOTONIC in scripts.
    libevdev_set_clock_id(device.evdev, CLOCK_MONOTONIC);
    // Poll takes milliseconds, with -1 for no limit, so 1.5 s becomes 1500. The limit applies to
    // each quiet spell and starts again after events arrive; it does not bound the whole run.
    const int timeout = waitSeconds < 0 ? -1 : static_cast<int>(waitSeconds * 1000);
    long seen = 0;
    while (count < 0 || seen < count) {
        pollfd poller{device.fd, POLLIN, 0};
        const int ready = ::poll(&poller, 1, timeout);
        // Only a timeout ends here. A poll interrupted by a signal falls through to the read,
        // which reports -EAGAIN if nothing is queued, and the loop polls again.
        if (ready == 0) {
            std::fprintf(stderr, "korvex-evtest: no events for %g s\n", waitSeconds);
            return 2;
        }
        input_event event{};
        int result = libevdev_next_event(device.evdev, LIBEVDEV_READ_FLAG_NORMAL, &event);
        // Drains everything before the next poll. libevdev takes events off the descriptor into
        // its own queue, so poll could wait while events are still held there.
        while (result == LIBEVDEV_READ_STATUS_SUCCESS || result == LIBEVDEV_READ_STATUS_SYNC) {
            if (result == LIBEVDEV_READ_STATUS_SYNC) {
                std::printf("SYN_DROPPED\n");
                // The kernel's buffer overflowed. Sync mode yields the changes that bring the
                // known state up to date; they are printed but not counted, and they must be read
                // out before normal reading goes on.
                while (libevdev_next_event(device.evdev, LIBEVDEV_READ_FLAG_SYNC, &event) ==
                       LIBEVDEV_READ_STATUS_SYNC) {
                    printEvent(event);
                }
            } else {
                printEvent(event);
                // Only non-sync events count. For ABS_X, ABS_Y, BTN_TOUCH and SYN_REPORT the total
                // is 3, so a count of 3 returns before that SYN_REPORT is printed.
                seen += event.type != EV_SYN ? 1 : 0;
            }
            // Output to a pipe or file is block-buffered, so without this a waiting script would
            // not see the lines as they happen.
            std::fflush(stdout);
            if (count >= 0 && seen >= count) {
                return 0;
            }
            result = libevdev_next_event(device.evdev, LIBEVDEV_READ_FLAG_NORMAL, &event);
        }
        // -EAGAIN only means that the queue is empty for now. Other errors end the run, such as
        // -ENODEV after the device was removed.
        if (result != -EAGAIN) {
            std::printf("gone\n");
            return 3;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 64;
    }
    const std::string command = argv[1];
    const std::string subject = argv[2];
    bool grab = false;
    long count = -1;
    double waitSeconds = -1;
    for (int index = 3; index < argc; ++index) {
        const std::string option = argv[index];
        if (option == "--grab") {
            grab = true;
        } else if (option == "--count" && index + 1 < argc) {
            count = std::strtol(argv[++index], nullptr, 10);
        } else if (option == "--wait" && index + 1 < argc) {
            waitSeconds = std::strtod(argv[++index], nullptr);
        } else {
            // Reached for unknown options and also for --count or --wait as the last word, since
            // both need a value after them.
            std::fputs(kUsage, stderr);
            return 64;
        }
    }
    if (command == "find") {
        // Leaving out --wait means a single look here, whereas read takes the negative value as
        // waiting forever.
        return find(subject, waitSeconds < 0 ? 0 : waitSeconds);
    }
    if (command == "info") {
        return info(subject);
    }
    if (command == "read") {
        return read(subject, grab, count, waitSeconds);
    }
    std::fputs(kUsage, stderr);
    return 64;
}
