#include "servers/uhiddevice.h"

#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "servers/uhiddescriptors.h"

namespace korvex::emu {

namespace {

constexpr uint16_t kBusUsb = 3;  // BUS_USB
constexpr uint32_t kVendorId = 0x2B6F;
// The command byte's feature report and the boot loader's reports carry no report ID:
// their buffers start with report number 0.
constexpr uint8_t kUnnumbered = 0;
constexpr size_t kCommandReportBytes = 2;

void copyText(uint8_t *target, size_t capacity, const std::string &text) {
    const size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(target, text.data(), length);
    target[length] = 0;
}

}  // namespace

std::unique_ptr<UhidDevice> UhidDevice::create(platform::UniqueFd fd, const HubDevice &device,
                                               World &world, std::string &error) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<UhidDevice> made(new UhidDevice(std::move(fd), platform::UniqueFd(pipeFds[0]),
                                                    platform::UniqueFd(pipeFds[1]), device, world));
    auto event = std::make_unique<uhid_event>();
    event->type = UHID_CREATE2;
    // The event is packed: its fields are set one by one, never through a reference.
    copyText(event->u.create2.name, sizeof event->u.create2.name, device.productString);
    copyText(event->u.create2.phys, sizeof event->u.create2.phys,
             "korvex-emu/controller" + std::to_string(device.position));
    // The unique ID names the USB device the interface belongs to, as its instance
    // prefix in the hive does.
    copyText(event->u.create2.uniq, sizeof event->u.create2.uniq, device.parentIdPrefix);
    const std::vector<uint8_t> &descriptor = device.type == HubDevice::Type::Bootloader
                                                 ? bootloaderReportDescriptor()
                                                 : controllerReportDescriptor();
    event->u.create2.rd_size = static_cast<uint16_t>(descriptor.size());
    std::copy(descriptor.begin(), descriptor.end(), event->u.create2.rd_data);
    event->u.create2.bus = kBusUsb;
    event->u.create2.vendor = kVendorId;
    event->u.create2.product = device.productId;
    event->u.create2.version = device.versionNumber;
    if (!made->write(*event)) {
        error = "the kernel refused the HID device of controller " +
                std::to_string(device.position) + ": " + std::strerror(errno);
        return nullptr;
    }
    made->server_ = std::thread([raw = made.get()] { raw->serve(); });
    made->receiver_ = std::thread([raw = made.get()] { raw->receive(); });
    return made;
}

UhidDevice::UhidDevice(platform::UniqueFd fd, platform::UniqueFd stopRead,
                       platform::UniqueFd stopWrite, const HubDevice &device, World &world)
    : fd_(std::move(fd)),
      stopRead_(std::move(stopRead)),
      stopWrite_(std::move(stopWrite)),
      device_(device),
      world_(world) {}

UhidDevice::~UhidDevice() {
    if (receiver_.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(stopWrite_.get(), &stop, 1);
        receiver_.join();
    }
    if (server_.joinable()) {
        server_.join();
    }
    auto event = std::make_unique<uhid_event>();
    event->type = UHID_DESTROY;
    write(*event);
}

bool UhidDevice::write(const uhid_event &event) {
    for (;;) {
        const ssize_t written = ::write(fd_.get(), &event, sizeof event);
        if (written >= 0) {
            return static_cast<size_t>(written) == sizeof event;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

bool UhidDevice::sendInput(const std::vector<uint8_t> &report) {
    auto event = std::make_unique<uhid_event>();
    event->type = UHID_INPUT2;
    const size_t size = std::min<size_t>(report.size(), UHID_DATA_MAX);
    event->u.input2.size = static_cast<uint16_t>(size);
    std::copy_n(report.begin(), size, event->u.input2.data);
    return write(*event);
}

void UhidDevice::receive() {
    for (;;) {
        pollfd watched[2] = {{fd_.get(), POLLIN, 0}, {stopRead_.get(), POLLIN, 0}};
        const int ready = ::poll(watched, 2, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0 || watched[1].revents != 0 || (watched[0].revents & POLLIN) == 0) {
            break;
        }
        auto event = std::make_unique<uhid_event>();
        const ssize_t received = ::read(fd_.get(), event.get(), sizeof *event);
        if (received < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (received <= 0) {
            break;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(event));
        received_.notify_one();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    receiving_ = false;
    received_.notify_one();
}

void UhidDevice::serve() {
    for (;;) {
        std::unique_ptr<uhid_event> event;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            received_.wait(lock, [this] { return !events_.empty() || !receiving_; });
            if (events_.empty()) {
                return;
            }
            event = std::move(events_.front());
            events_.pop_front();
        }
        answer(*event);
    }
}

void UhidDevice::answer(const uhid_event &event) {
    switch (event.type) {
        case UHID_GET_REPORT:
            answerGetReport(event);
            break;
        case UHID_SET_REPORT:
            answerSetReport(event);
            break;
        case UHID_OUTPUT:
            takeOutputReport(event);
            break;
        default:
            // Start, stop, open and close need nothing from a controller.
            break;
    }
}

bool UhidDevice::isCommandReport(uint8_t type, uint8_t number) const {
    return type == UHID_FEATURE_REPORT && number == kUnnumbered &&
           device_.type == HubDevice::Type::Interface;
}

void UhidDevice::answerGetReport(const uhid_event &event) {
    const uint32_t id = event.u.get_report.id;
    auto reply = std::make_unique<uhid_event>();
    reply->type = UHID_GET_REPORT_REPLY;
    reply->u.get_report_reply.id = id;
    reply->u.get_report_reply.err = EIO;
    if (isCommandReport(event.u.get_report.rtype, event.u.get_report.rnum)) {
        std::vector<uint8_t> report(kCommandReportBytes, 0);
        std::string error;
        const int read = world_.hubGetFeature(device_, report, error);
        if (read > 0) {
            // The kernel hands the buffer on as it is: report number first.
            reply->u.get_report_reply.err = 0;
            reply->u.get_report_reply.size = static_cast<uint16_t>(read);
            std::copy_n(report.begin(), read, reply->u.get_report_reply.data);
        }
    }
    write(*reply);
}

void UhidDevice::answerSetReport(const uhid_event &event) {
    const uint32_t id = event.u.set_report.id;
    const size_t size = std::min<size_t>(event.u.set_report.size, UHID_DATA_MAX);
    auto reply = std::make_unique<uhid_event>();
    reply->type = UHID_SET_REPORT_REPLY;
    reply->u.set_report_reply.id = id;
    reply->u.set_report_reply.err = EIO;
    if (isCommandReport(event.u.set_report.rtype, event.u.set_report.rnum)) {
        const std::vector<uint8_t> report(event.u.set_report.data, event.u.set_report.data + size);
        std::string error;
        if (world_.hubSendFeature(device_, report, error) >= 0) {
            reply->u.set_report_reply.err = 0;
        }
    }
    write(*reply);
}

void UhidDevice::takeOutputReport(const uhid_event &event) {
    if (event.u.output.rtype != UHID_OUTPUT_REPORT || device_.type != HubDevice::Type::Bootloader) {
        return;
    }
    const size_t size = std::min<size_t>(event.u.output.size, UHID_DATA_MAX);
    const std::vector<uint8_t> report(event.u.output.data, event.u.output.data + size);
    std::string error;
    if (world_.hubWriteOutput(device_, report, error) >= 0) {
        forwardAnswers();
    }
}

void UhidDevice::forwardAnswers() {
    if (device_.type != HubDevice::Type::Bootloader) {
        return;
    }
    std::lock_guard<std::mutex> lock(answersMutex_);
    std::vector<uint8_t> answer;
    std::string error;
    while (world_.hubReadInput(device_, kBootloaderReportBytes, 0, answer, error) > 0) {
        sendInput(answer);
    }
}

}  // namespace korvex::emu
