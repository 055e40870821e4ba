#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/uniquefd.h"
#include "world/world.h"

struct uhid_event;

namespace korvex::emu {

// One controller's HID device in the kernel, made through /dev/uhid: created with the
// controller's identity and report descriptor; the kernel's feature-report requests
// and output reports are answered by the world as the hub answers them, and touches go
// to the kernel as input reports. Destroying the object removes the kernel's device.
class UhidDevice {
public:
    // fd is an open /dev/uhid (tests hand one end of a sequenced-packet socket pair).
    static std::unique_ptr<UhidDevice> create(platform::UniqueFd fd, const HubDevice &device,
                                              World &world, std::string &error);
    ~UhidDevice();
    UhidDevice(const UhidDevice &) = delete;
    UhidDevice &operator=(const UhidDevice &) = delete;

    const HubDevice &device() const { return device_; }
    bool sendInput(const std::vector<uint8_t> &report);
    // A boot loader's answers that are due (some come late), in order, as input reports.
    void forwardAnswers();

private:
    UhidDevice(platform::UniqueFd fd, platform::UniqueFd stopRead, platform::UniqueFd stopWrite,
               const HubDevice &device, World &world);
    // Takes the kernel's events as they come until the stop pipe is written or the fd
    // closes: the kernel keeps only a few dozen for the emulator and drops output
    // reports beyond them, where a USB device would hold the sender back.
    void receive();
    // Answers the events received, in order.
    void serve();
    void answer(const uhid_event &event);
    // The command byte's feature report of a running controller: the only report the
    // kernel may get or set; anything else, and a boot loader's feature reports, fail.
    bool isCommandReport(uint8_t type, uint8_t number) const;
    void answerGetReport(const uhid_event &event);
    void answerSetReport(const uhid_event &event);
    void takeOutputReport(const uhid_event &event);
    bool write(const uhid_event &event);

    std::mutex answersMutex_;  // one forwarder at a time keeps the answers in order
    std::mutex mutex_;
    std::condition_variable received_;
    std::deque<std::unique_ptr<uhid_event>> events_;
    bool receiving_ = true;
    platform::UniqueFd fd_;
    platform::UniqueFd stopRead_;
    platform::UniqueFd stopWrite_;
    HubDevice device_;
    World &world_;
    std::thread receiver_;
    std::thread server_;
};

}  // namespace korvex::emu
