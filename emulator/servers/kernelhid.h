#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/system/uniquefd.h"
#include "servers/uhiddevice.h"

namespace korvex::emu {

class World;

// Opens the character device that makes kernel HID devices; an invalid fd and the
// reason when it cannot.
using UhidOpener = std::function<platform::UniqueFd(std::string &error)>;
// /dev/uhid.
UhidOpener systemUhidOpener();

// The USB controllers as kernel HID devices (run --uhid): they leave the HID hub, and
// one device per attached controller follows the world (a controller entering or
// leaving its boot loader, unplugged, plugged or re-scanned gets its device destroyed
// and the new one created). Touches on a controller go to its device as input reports.
class KernelHidDevices {
public:
    KernelHidDevices(World &world, UhidOpener opener);
    ~KernelHidDevices();
    KernelHidDevices(const KernelHidDevices &) = delete;
    KernelHidDevices &operator=(const KernelHidDevices &) = delete;

    // Fails at once, with the reason, when no device can be made; otherwise takes the
    // controllers off the hub and keeps their devices until destroyed.
    bool start(std::string &error);

private:
    struct Touch {
        int position;
        int32_t x;
        int32_t y;
        bool down;
    };
    void work();
    // Destroys the devices the world no longer has and creates the new ones.
    void follow();
    void send(const Touch &touch);

    World &world_;
    UhidOpener opener_;
    std::mutex mutex_;  // the touches and the stop flag; never held while calling the world
    std::condition_variable wake_;
    std::deque<Touch> touches_;
    bool stopping_ = false;
    // By controller position; only the worker touches it.
    std::map<int, std::unique_ptr<UhidDevice>> devices_;
    std::string lastFailure_;
    std::thread worker_;
};

}  // namespace korvex::emu
