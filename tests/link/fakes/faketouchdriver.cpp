/*
 * Answers driver requests from a list of controllers that the test sets up. FakeDriverDevice
 * passes requests straight on, and attachTunnel unpacks them from HID feature reports; both end in
 * FakeTouchDriver::handle, which writes its answer over the request's data without changing its
 * size. Requests about one controller depend on an earlier select request having set selectedId.
 */
#include "faketouchdriver.h"

#include <algorithm>
#include <cstring>

#include "link/ioctlcodes.h"
#include "link/littleendian.h"

namespace korvex::test {

namespace {

// A buffer under four bytes is left as it is, and the request still succeeds.
void putU32(std::vector<uint8_t> &data, uint32_t value) {
    if (data.size() >= 4) {
        link::storeU32(data.data(), value);
    }
}

}  // namespace

bool FakeTouchDriver::handle(uint32_t code, std::vector<uint8_t> &data) {
    // Recorded before anything is overwritten, so tests see the data as it was sent, including
    // requests that then fail.
    requests.push_back(code);
    requestData.push_back(data);
    // Looked up anew for each request, so a test may change the list in between. If the selected
    // id is no longer listed, no controller counts as selected.
    const auto selected =
        std::find_if(controllers.begin(), controllers.end(),
                     [this](const auto &controller) { return controller.id == selectedId; });
    switch (code) {
        case link::IOCTL_GET_CONTROLLER_COUNT:
            putU32(data, static_cast<uint32_t>(controllers.size()));
            return true;
        case link::IOCTL_GET_CONTROLLER_LIST:
            // Byte 0 is the count and the ids follow, so controllers 4 and 7 give 2, 4, 7 and then
            // zeros. Ids that do not fit in the buffer are left out.
            std::fill(data.begin(), data.end(), 0);
            data[0] = static_cast<uint8_t>(controllers.size());
            for (size_t index = 0; index < controllers.size() && index + 1 < data.size(); ++index) {
                data[index + 1] = static_cast<uint8_t>(controllers[index].id);
            }
            return true;
        case link::IOCTL_SELECT_CONTROLLER: {
            const uint32_t id = data.size() >= 4 ? link::loadU32(data.data()) : 0;
            const bool known =
                std::any_of(controllers.begin(), controllers.end(),
                            [id](const auto &controller) { return controller.id == id; });
            // An unknown id fails the request and leaves the earlier selection in force.
            if (known) {
                selectedId = id;
            }
            return known;
        }
        case link::IOCTL_GET_UNIT_NUMBER:
            putU32(data, selected != controllers.end() ? selected->unit : 0);
            return true;
        case link::IOCTL_GET_CONTROLLER_DISPLAY:
            // The zeros end the text for the reader whenever it is shorter than the buffer, since
            // the copy adds no terminator.
            std::fill(data.begin(), data.end(), 0);
            if (selected != controllers.end()) {
                std::memcpy(data.data(), selected->displayText.data(),
                            std::min(data.size(), selected->displayText.size()));
            }
            return true;
        case link::IOCTL_EXCHANGE_BYTE:
            if (selected == controllers.end() || data.size() < 3) {
                return false;
            }
            // The reply replaces the command in byte 2; the two bytes before it are left alone.
            data[2] = selected->replyFor(data[2]);
            return true;
        default:
            // Other codes succeed with their data unchanged, which is enough for tests that only
            // look at how a request travels.
            return true;
    }
}

platform::DriverDevice::Result FakeDriverDevice::request(uint32_t code, uint8_t *buffer,
                                                         uint32_t &size) {
    if (!present) {
        return Result::CannotOpen;
    }
    // The driver works on a copy, so a failed request leaves the caller's buffer as it was.
    std::vector<uint8_t> data(buffer, buffer + size);
    if (!driver_.handle(code, data)) {
        return Result::Failed;
    }
    std::copy(data.begin(), data.end(), buffer);
    return Result::Done;
}

void attachTunnel(FakeHidDeviceState &tunnel, FakeTouchDriver &driver) {
    // The driver is held by reference and has to live as long as the tunnel is used. In the
    // report, byte 0 is the ID, bytes 1 to 4 the code and 5 to 8 the data length, both
    // little-endian, and the data starts at 9.
    tunnel.onGetFeature = [&driver](uint8_t *report, size_t length) {
        if (length < 9) {
            return -1;
        }
        const uint32_t code = link::loadU32(report + 1);
        const uint32_t dataLength = link::loadU32(report + 5);
        // The stated length has to match the report exactly: a report of 509 bytes must state 500.
        if (dataLength != length - 9) {
            return -1;
        }
        std::vector<uint8_t> data(report + 9, report + length);
        if (!driver.handle(code, data)) {
            return -1;
        }
        std::copy(data.begin(), data.end(), report + 9);
        return static_cast<int>(length);
    };
}

unsigned CountingSleeper::count(unsigned milliseconds) const {
    // Counts only pauses of exactly this length, not longer or shorter ones.
    return static_cast<unsigned>(std::count(pauses.begin(), pauses.end(), milliseconds));
}

}  // namespace korvex::test
