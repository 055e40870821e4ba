// korvexd: the USB touch driver for real KORVEX controllers. It serves the driver's
// device USBQmr to the suite, reads the controllers' touch screens (grabbed, so raw
// touches never reach the desktop) and moves the pointer through one uinput device.
#include <grp.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "driver/driverserver.h"
#include "driver/korvexd/log.h"
#include "driver/korvexd/touchservice.h"
#include "platform/hive/registry.h"
#include "platform/input/controllerwatcher.h"
#include "platform/input/pointeroutput.h"
#include "platform/system/paths.h"

namespace {

using korvex::driver::logLine;
using korvex::driver::monotonicNow;
using korvex::platform::input::ControllerWatcher;

// A client that opened the device and sends nothing is let go after this long, so that
// it holds no thread of the device for good.
constexpr int kIdleConnectionMs = 10000;
constexpr const char *kSocketGroup = "korvex";
constexpr const char *kPointerName = "KORVEX Touch Pointer";

// The defaults hold for each option the command line leaves out.
struct Options {
    std::string uinputNode = "/dev/uinput";
    bool logRequests = false;
    ControllerWatcher::EventSource events = ControllerWatcher::EventSource::Automatic;
};

int usage() {
    std::fprintf(stderr,
                 "usage: korvexd [--uinput NODE] [--events auto|udev|kernel] [--log-requests]\n");
    return 2;
}

// Except for --log-requests, which stands alone, an option takes the next argument as its value.
// It fails on an option left without a value, an unknown name or an unknown event source; options
// set before the failure stay set, so the caller must not use them then. When an option is
// repeated, the last one counts.
bool parse(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--log-requests") {
            options.logRequests = true;
            continue;
        }
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        if (argument == "--uinput") {
            options.uinputNode = value;
        } else if (argument == "--events" && value == "auto") {
            options.events = ControllerWatcher::EventSource::Automatic;
        } else if (argument == "--events" && value == "udev") {
            options.events = ControllerWatcher::EventSource::Udev;
        } else if (argument == "--events" && value == "kernel") {
            options.events = ControllerWatcher::EventSource::Kernel;
        } else {
            return false;
        }
    }
    return true;
}

// The suite's users reach the device through the group the package makes; without the
// group only root does.
void restrictSocket(const std::string &path) {
    // The socket file must exist by now, so this runs after the server has started. A failure is
    // logged and the daemon goes on serving with whatever access the file then has.
    if (::chmod(path.c_str(), 0660) != 0) {
        logLine("cannot set the mode of " + path + ": " + std::strerror(errno));
    }
    const group *owners = ::getgrnam(kSocketGroup);
    if (!owners) {
        logLine(std::string("no group ") + kSocketGroup + ": only root can open " + path);
        return;
    }
    // An owner of -1 leaves the owner as it is; only the group changes.
    if (::chown(path.c_str(), static_cast<uid_t>(-1), owners->gr_gid) != 0) {
        logLine("cannot give " + path + " to the group " + kSocketGroup + ": " +
                std::strerror(errno));
    }
}

// Sets everything up, then loops in this one thread until a stop signal. The result is the exit
// status: 0 after SIGINT or SIGTERM, 1 when the watcher or the server cannot start or poll fails.
// Bad arguments give 2, from usage().
int run(const Options &options) {
    // Blocked before any thread starts, so that only the signal fd sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signalFd = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);
    ::signal(SIGPIPE, SIG_IGN);

    logLine("serial controllers are not served: their driver's wire protocol is not known");
    std::error_code ignored;
    std::filesystem::create_directories(korvex::platform::runtimeDir(), ignored);
    const korvex::platform::RegistryHive hive(korvex::platform::registryHivePath());

    std::string error;
    auto pointer =
        korvex::platform::input::PointerOutput::create(kPointerName, options.uinputNode, error);
    // A missing pointer device is not fatal: the service accepts a null pointer and still answers
    // requests.
    if (!pointer) {
        logLine("no pointer output, touches move nothing: " + error);
    } else {
        logLine("pointer device " + pointer->eventNode());
    }
    // Must be declared before the server, whose handler holds a reference to it: locals are
    // destroyed in reverse order, so the service outlives the server.
    korvex::driver::TouchService service(hive, std::move(pointer));
    service.setLogRequests(options.logRequests);

    auto watcher = ControllerWatcher::start(options.events, error);
    if (!watcher) {
        logLine("cannot watch for controllers: " + error);
        return 1;
    }
    // Changes the watcher already holds are applied before the server starts, so that the first
    // request finds those controllers in place.
    for (const auto &change : watcher->readChanges()) {
        service.apply(change);
    }

    korvex::driver::ConnectionPolicy policy;
    policy.idleTimeoutMs = kIdleConnectionMs;
    policy.complain = [](const std::string &reason) { logLine(reason + "; connection closed"); };
    const std::string socketPath = korvex::platform::driverSocketPath();
    korvex::driver::UnixServer server(socketPath,
                                      korvex::driver::driverDeviceHandler(
                                          [&service](uint32_t code, std::vector<uint8_t> buffer) {
                                              return service.request(code, std::move(buffer));
                                          },
                                          policy));
    if (!server.start(error)) {
        logLine("cannot serve " + socketPath + ": " + error);
        return 1;
    }
    restrictSocket(socketPath);
    logLine("serving " + socketPath);

    for (;;) {
        // Rebuilt on every pass, because controllers come and go. Slots 0 and 1 are fixed, and
        // screens[i] sits in slot i + 2; the read loop below relies on that.
        std::vector<pollfd> waits{{signalFd, POLLIN, 0}, {watcher->fd(), POLLIN, 0}};
        const auto screens = service.touchScreens();
        for (const auto &screen : screens) {
            waits.push_back({screen.first, POLLIN, 0});
        }
        // Without a deadline poll waits until something happens.
        int timeoutMs = -1;
        if (const auto deadline = service.nextDeadline()) {
            const auto left = *deadline - monotonicNow();
            // Rounded up to whole milliseconds: 1500 us left gives 2 ms. Rounding down would wake
            // the loop too early and then spin it with a timeout of 0 until the deadline. A
            // deadline already past gives 0.
            timeoutMs = static_cast<int>(std::max<int64_t>(0, (left.count() + 999) / 1000));
        }
        // An interrupted wait is no failure: the pass goes on and the next one waits again.
        if (::poll(waits.data(), waits.size(), timeoutMs) < 0 && errno != EINTR) {
            logLine(std::string("poll failed: ") + std::strerror(errno));
            return 1;
        }
        if (waits[0].revents & POLLIN) {
            break;
        }
        if (waits[1].revents & POLLIN) {
            for (const auto &change : watcher->readChanges()) {
                service.apply(change);
            }
        }
        for (size_t i = 0; i < screens.size(); ++i) {
            // Any event counts, not just POLLIN: a hangup or an error has to reach the reader too,
            // or poll would keep returning at once for the same descriptor. The controller is
            // named by its ID, since a change applied above may have removed it; readTouches()
            // ignores an ID it does not find.
            if (waits[i + 2].revents != 0) {
                service.readTouches(screens[i].second, monotonicNow());
            }
        }
        // Runs on every pass, whatever ended the wait, and after the touches, so that a lift
        // already read is taken into account before a held finger is judged.
        service.advance(monotonicNow());
    }
    logLine("stopping");
    // Stopped while the service still exists, since requests call into it.
    server.stop();
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        return usage();
    }
    return run(options);
}
