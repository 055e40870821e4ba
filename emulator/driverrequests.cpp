// The two touch drivers' answers to device requests. Both drivers know the same
// requests; they differ in the controllers they serve.
#include <algorithm>
#include <cstring>

#include "driversettings.h"
#include "requestcodes.h"
#include "world.h"

namespace korvex::emu {

// What driverRequest hands to handleRequest for one request. buffer refers to driverRequest's own
// parameter, so a context must not outlive that call. addressed stays -1 until a controller is
// picked, and driverRequest reads it back for the log.
struct World::RequestContext {
    ControllerKind kind;
    uint32_t code;
    std::vector<uint8_t> &buffer;
    std::vector<EmulatedController *> served;
    EmulatedController *selected;
    int addressed = -1;  // position for the log
};

namespace {

using driver_status::kInsufficientBuffer;
using driver_status::kInvalidParameter;
using driver_status::kNotConnected;

DriverAnswer failure(uint32_t status) {
    return DriverAnswer{status, {}};
}

// Little-endian: the bytes 01 02 00 00 read as 513. The caller checks the size first, as nothing
// here does. The top byte is widened to unsigned before its shift, because a value from 0x80 up
// would not fit a signed int.
uint32_t readU32(const std::vector<uint8_t> &buffer, size_t offset = 0) {
    return static_cast<uint32_t>(buffer[offset] | buffer[offset + 1] << 8 |
                                 buffer[offset + 2] << 16 |
                                 static_cast<uint32_t>(buffer[offset + 3]) << 24);
}

void writeU32(std::vector<uint8_t> &buffer, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        buffer[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The buffer is only measured here, its contents play no part. The answer is four bytes long even
// when the caller offers more.
DriverAnswer answerU32(const std::vector<uint8_t> &buffer, uint32_t value) {
    if (buffer.size() < 4) {
        return failure(kInsufficientBuffer);
    }
    DriverAnswer answer{0, std::vector<uint8_t>(4)};
    writeU32(answer.data, 0, value);
    return answer;
}

// Fixed-size text answers are padded with zeros to the caller's buffer (up to the
// request's size) so no stale bytes are left behind the text.
DriverAnswer answerText(const std::vector<uint8_t> &buffer, const std::string &text,
                        size_t requestSize) {
    // The extra byte is the terminating zero: a name of 5 characters needs a buffer of 6.
    if (buffer.size() < text.size() + 1) {
        return failure(kInsufficientBuffer);
    }
    DriverAnswer answer{0, std::vector<uint8_t>(std::min(buffer.size(), requestSize), 0)};
    std::memcpy(answer.data.data(), text.data(), text.size());
    return answer;
}

// Takes the whole buffer when it holds no zero, so the sender need not terminate the text.
std::string textIn(const std::vector<uint8_t> &buffer) {
    const auto end = std::find(buffer.begin(), buffer.end(), 0);
    return std::string(buffer.begin(), end);
}

}  // namespace

// Entry point for a device request to either driver. It works under the world's mutex, applies the
// selected controller's configured delay, answers, and logs the request whether it succeeded or
// failed.
DriverAnswer World::driverRequest(ControllerKind kind, uint32_t code, std::vector<uint8_t> buffer) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::vector<uint8_t> received = buffer;
    RequestContext context{kind, code, buffer, servedBy(kind), selectedIn(kind)};
    if (context.selected) {
        pauseUnlocked(lock, context.selected->spec().faults.delayMs);
        // The pause is handed the lock, so the world may have changed by the time it returns. Both
        // lookups are repeated, otherwise the request could go to a controller that is no longer
        // served or selected.
        context.served = servedBy(kind);
        context.selected = selectedIn(kind);
    }
    DriverAnswer answer;
    // A byte exchange is handled apart because it needs the lock for its own pauses. Without a
    // selected controller it goes to handleRequest, which has no case for it and answers with a
    // failure.
    if (code == ioctl::kExchangeByte && context.selected) {
        context.addressed = context.selected->position();
        answer = exchangeByte(lock, *context.selected, buffer);
    } else {
        answer = handleRequest(context);
    }
    log_.add(LogEntry{kind == ControllerKind::Serial ? "tunnel" : "usb", context.addressed,
                      requestName(code), code, received, answer.data,
                      static_cast<int32_t>(answer.status)});
    return answer;
}

// Sends one command byte and waits for its reply. The request holds the time-out in milliseconds,
// high byte first, and then the byte to send: 01 F4 56 sends 0x56 with 500 ms. The answer repeats
// the two time-out bytes and carries the reply in the third.
DriverAnswer World::exchangeByte(std::unique_lock<std::mutex> &lock, EmulatedController &controller,
                                 const std::vector<uint8_t> &buffer) {
    if (buffer.size() < 3) {
        return failure(kInsufficientBuffer);
    }
    const int timeoutMs = buffer[0] << 8 | buffer[1];
    // Remembered before sending, so that a device which goes away during a pause is noticed below,
    // even if the controller has come back by then as a new device.
    const uint64_t generation = controller.generation();
    if (!controller.sendByte(buffer[2])) {
        return failure(driver_status::kGeneralFailure);
    }
    // The firmware answers 0xFF while it is busy; poll it within the caller's time-out.
    constexpr int kPollMs = 10;
    // The first poll comes before any waiting, so a time-out of 0 still fetches a reply that is
    // ready. The wait runs in whole steps: 25 ms allows three pauses of 10 ms.
    std::optional<uint8_t> reply = controller.pollReply();
    for (int waited = 0; reply && *reply == 0xFF && waited < timeoutMs && !stopping_;
         waited += kPollMs) {
        pauseUnlocked(lock, kPollMs);
        if (controller.generation() != generation) {
            return failure(kNotConnected);
        }
        reply = controller.pollReply();
    }
    // An empty reply is a failed transfer and ends the loop at once, unlike 0xFF, which keeps it
    // going.
    if (!reply) {
        return failure(driver_status::kGeneralFailure);
    }
    // When the time runs out the reply is still 0xFF, and it goes back as a successful answer; the
    // caller has to recognise it as not ready.
    return DriverAnswer{0, {buffer[0], buffer[1], *reply}};
}

// Answers in two stages. The first switch holds the requests that concern the driver as a whole
// and work with no controller selected; the second holds those that need one. A new request
// belongs in the stage that matches its need.
DriverAnswer World::handleRequest(RequestContext &context) {
    std::vector<uint8_t> &buffer = context.buffer;
    EmulatedController *selected = context.selected;
    // requestName doubles as the list of known codes. Checking it first makes an unknown code fail
    // as an invalid function even when no controller is selected, rather than as not connected.
    if (std::strcmp(requestName(context.code), "UNKNOWN") == 0) {
        return failure(driver_status::kInvalidFunction);
    }
    switch (context.code) {
        case ioctl::kGetControllerCount:
            return answerU32(buffer, static_cast<uint32_t>(context.served.size()));
        case ioctl::kGetControllerList: {
            const size_t count = context.served.size();
            // One byte for the count and one for each id: controllers 5 and 7 need three bytes and
            // give 02 05 07, followed by zeros up to the buffer's size or 255 bytes.
            if (buffer.size() < count + 1) {
                return failure(kInsufficientBuffer);
            }
            DriverAnswer answer{0, std::vector<uint8_t>(std::min<size_t>(buffer.size(), 255), 0)};
            answer.data[0] = static_cast<uint8_t>(count);
            for (size_t i = 0; i < count; ++i) {
                answer.data[i + 1] = static_cast<uint8_t>(context.served[i]->id());
            }
            return answer;
        }
        case ioctl::kSelectController: {
            if (buffer.size() < 4) {
                return failure(kInsufficientBuffer);
            }
            const uint32_t id = readU32(buffer);
            // Only controllers this driver serves can be selected. The selection is kept as a
            // position, not as an id, and an id that is not found leaves the earlier selection in
            // place.
            for (EmulatedController *controller : context.served) {
                if (controller->id() == id) {
                    driverOf(context.kind).selected = controller->position();
                    context.addressed = controller->position();
                    return answerU32(buffer, id);
                }
            }
            return failure(kInvalidParameter);
        }
        case ioctl::kGetDriverReady: {
            if (buffer.size() < 8) {
                return failure(kInsufficientBuffer);
            }
            // The ready flag fills the first four bytes; the other four stay zero.
            DriverAnswer answer{0, std::vector<uint8_t>(8, 0)};
            writeU32(answer.data, 0, driverOf(context.kind).spec.ready ? 1 : 0);
            return answer;
        }
        default:
            break;
    }
    // Every other request addresses the selected controller.
    if (!selected) {
        return failure(kNotConnected);
    }
    // Set before the request is examined, so that a refused one is logged with its controller too.
    context.addressed = selected->position();
    DriverSettings &current = selected->current;
    const ParameterStore store(hive_, parametersKeyOf(*selected));
    // Copies one group of settings from current to stored and writes that group to the hive.
    // Changes in other groups that were set but not saved stay in current alone, which is why each
    // caller copies just its own fields.
    auto save = [&](unsigned groups, auto copy) {
        copy(selected->stored);
        return store.save(selected->stored, groups) ? DriverAnswer{}
                                                    : failure(driver_status::kGeneralFailure);
    };
    switch (context.code) {
        case ioctl::kGetUnitNumber:
            return answerU32(buffer, selected->spec().unit);
        case ioctl::kGetControllerDisplay:
            return answerText(buffer, current.displayName, 100);
        case ioctl::kGetActivity:
            return answerU32(buffer, selected->activity);
        case ioctl::kEnterCalibrationMode:
            selected->calibrationMode = true;
            return {};
        case ioctl::kLeaveCalibrationMode:
            selected->calibrationMode = false;
            return {};
        case ioctl::kGetTouchSettings:
            return answerU32(buffer, current.touchSettings);
        case ioctl::kSetTouchSettings:
            if (buffer.size() < 4) {
                return failure(kInsufficientBuffer);
            }
            // The set requests change current only. The value reaches stored and the hive with the
            // matching save request, and a reload before that discards it.
            current.touchSettings = readU32(buffer);
            return {};
        case ioctl::kSaveTouchSettings:
            return save(ParameterStore::kTouch, [&](DriverSettings &stored) {
                stored.touchSettings = current.touchSettings;
            });
        case ioctl::kGetRightClick: {
            if (buffer.size() < 8) {
                return failure(kInsufficientBuffer);
            }
            DriverAnswer answer{0, std::vector<uint8_t>(8)};
            writeU32(answer.data, 0, current.rightClickDelay);
            writeU32(answer.data, 4, current.rightClickArea);
            return answer;
        }
        case ioctl::kSetRightClick:
            if (buffer.size() < 8) {
                return failure(kInsufficientBuffer);
            }
            current.rightClickDelay = readU32(buffer, 0);
            current.rightClickArea = readU32(buffer, 4);
            return {};
        case ioctl::kSaveRightClick:
            return save(ParameterStore::kRightClick, [&](DriverSettings &stored) {
                stored.rightClickDelay = current.rightClickDelay;
                stored.rightClickArea = current.rightClickArea;
            });
        case ioctl::kSetEdgeAcceleration:
            if (buffer.size() < 5) {
                return failure(kInsufficientBuffer);
            }
            // Takes the first five bytes and ignores what follows them.
            current.edgeAcceleration.assign(buffer.begin(), buffer.begin() + 5);
            return {};
        case ioctl::kSetDisplayArea:
            if (buffer.size() < 24) {
                return failure(kInsufficientBuffer);
            }
            // Six little-endian numbers back to back; the last one takes bytes 20 to 23, hence the
            // 24 checked above.
            for (size_t i = 0; i < 6; ++i) {
                current.displayArea[i] = readU32(buffer, 4 * i);
            }
            return {};
        case ioctl::kSetDisplayName:
            if (buffer.empty()) {
                return failure(kInsufficientBuffer);
            }
            current.displayName = textIn(buffer);
            return {};
        case ioctl::kSaveDisplay:
            return save(ParameterStore::kDisplay, [&](DriverSettings &stored) {
                stored.displayArea = current.displayArea;
                stored.displayName = current.displayName;
            });
        // Nothing is left to do, as the set requests have already written the area and the name
        // into current.
        case ioctl::kApplyDisplay:
            return {};
        case ioctl::kReloadSettings:
            // The hive is read into stored first and current is then replaced as a whole, so
            // settings that were not saved are lost.
            store.load(selected->stored);
            current = selected->stored;
            return {};
        // Reached by codes that requestName knows but neither switch handles.
        default:
            return failure(driver_status::kInvalidFunction);
    }
}

}  // namespace korvex::emu
