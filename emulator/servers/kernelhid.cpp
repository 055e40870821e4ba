#include "servers/kernelhid.h"

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "servers/uhiddescriptors.h"
#include "world/world.h"

namespace korvex::emu {

namespace {

constexpr const char *kUhidPath = "/dev/uhid";
// How soon a change of the world (boot loader, plug, re-scan) reaches the kernel.
constexpr std::chrono::milliseconds kFollowInterval{10};

bool sameDevice(const HubDevice &left, const HubDevice &right) {
    return left.generation == right.generation && left.type == right.type &&
           left.productId == right.productId;
}

}  // namespace

UhidOpener systemUhidOpener() {
    return [](std::string &error) {
        platform::UniqueFd fd(::open(kUhidPath, O_RDWR | O_CLOEXEC));
        if (!fd.valid()) {
            error = std::string("--uhid needs ") + kUhidPath + " (" + std::strerror(errno) +
                    "): load the uhid module and run as a user who may write it";
        }
        return fd;
    };
}

KernelHidDevices::KernelHidDevices(World &world, UhidOpener opener)
    : world_(world), opener_(std::move(opener)) {}

KernelHidDevices::~KernelHidDevices() {
    if (worker_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    world_.setTouchListener(nullptr);
}

bool KernelHidDevices::start(std::string &error) {
    if (!opener_(error).valid()) {
        return false;
    }
    world_.moveUsbDevicesToKernel();
    world_.setTouchListener([this](int position, int32_t x, int32_t y, bool down) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            touches_.push_back(Touch{position, x, y, down});
        }
        wake_.notify_all();
    });
    follow();
    worker_ = std::thread([this] { work(); });
    return true;
}

void KernelHidDevices::work() {
    for (;;) {
        std::deque<Touch> touches;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_for(lock, kFollowInterval,
                           [this] { return stopping_ || !touches_.empty(); });
            if (stopping_) {
                break;
            }
            touches.swap(touches_);
        }
        follow();
        for (const Touch &touch : touches) {
            send(touch);
        }
        // Answers the boot loader gives late go out when they are due.
        for (const auto &made : devices_) {
            made.second->forwardAnswers();
        }
    }
    devices_.clear();
}

void KernelHidDevices::follow() {
    const std::vector<HubDevice> wanted = world_.kernelHidDevices();
    std::map<int, const HubDevice *> byPosition;
    for (const HubDevice &device : wanted) {
        byPosition[device.position] = &device;
    }
    for (auto made = devices_.begin(); made != devices_.end();) {
        const auto found = byPosition.find(made->first);
        if (found == byPosition.end() || !sameDevice(*found->second, made->second->device())) {
            made = devices_.erase(made);
        } else {
            ++made;
        }
    }
    for (const HubDevice &device : wanted) {
        if (devices_.count(device.position) != 0) {
            continue;
        }
        std::string error;
        platform::UniqueFd fd = opener_(error);
        std::unique_ptr<UhidDevice> made =
            fd.valid() ? UhidDevice::create(std::move(fd), device, world_, error) : nullptr;
        if (!made) {
            // Tried again at the next turn; the reason shows once until it changes.
            if (error != lastFailure_) {
                std::fprintf(stderr, "korvex-emu: %s\n", error.c_str());
                lastFailure_ = error;
            }
            continue;
        }
        devices_.emplace(device.position, std::move(made));
    }
}

void KernelHidDevices::send(const Touch &touch) {
    const auto found = devices_.find(touch.position);
    if (found != devices_.end() && found->second->device().type == HubDevice::Type::Interface) {
        found->second->sendInput(touchInputReport(touch.down, touch.x, touch.y));
    }
}

}  // namespace korvex::emu
