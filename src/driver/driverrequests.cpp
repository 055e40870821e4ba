// The two touch drivers' answers to device requests. Both drivers know the same
// requests; they differ in the controllers they serve.
#include <algorithm>
#include <cstring>

#include "driver/driversettings.h"
#include "driver/requestbuffer.h"
#include "driver/touchdriver.h"

namespace korvex::driver {

namespace {

using driver_status::kInsufficientBuffer;
using driver_status::kInvalidParameter;
using driver_status::kNotConnected;

constexpr size_t kDisplayTextSize = 100;

// Fixed-size text answers are padded with zeros to the caller's buffer (up to the
// request's size) so no stale bytes are left behind the text.
DriverAnswer answerText(const std::vector<uint8_t> &buffer, const std::string &text,
                        size_t requestSize) {
    if (buffer.size() < text.size() + 1) {
        return failure(kInsufficientBuffer);
    }
    DriverAnswer answer{0, std::vector<uint8_t>(std::min(buffer.size(), requestSize), 0)};
    std::memcpy(answer.data.data(), text.data(), text.size());
    return answer;
}

std::string textIn(const std::vector<uint8_t> &buffer) {
    const auto end = std::find(buffer.begin(), buffer.end(), 0);
    return std::string(buffer.begin(), end);
}

}  // namespace

DriverAnswer TouchDriver::request(uint32_t code, std::vector<uint8_t> &buffer, const Pause &pause,
                                  ServedController *&addressed) {
    addressed = nullptr;
    ServedController *current = selected();
    if (code == ioctl::kExchangeByte && current) {
        addressed = current;
        return exchangeByte(*current, buffer, pause);
    }
    return handleRequest(code, buffer, addressed);
}

DriverAnswer TouchDriver::exchangeByte(ServedController &controller,
                                       const std::vector<uint8_t> &buffer, const Pause &pause) {
    if (buffer.size() < 3) {
        return failure(kInsufficientBuffer);
    }
    const int timeoutMs = buffer[0] << 8 | buffer[1];
    const uint64_t generation = controller.generation();
    if (!controller.sendByte(buffer[2])) {
        return failure(driver_status::kGeneralFailure);
    }
    // The firmware answers 0xFF while it is busy; poll it within the caller's time-out.
    constexpr int kPollMs = 10;
    std::optional<uint8_t> reply = controller.pollReply();
    bool stopping = false;
    for (int waited = 0; reply && *reply == 0xFF && waited < timeoutMs && !stopping;
         waited += kPollMs) {
        stopping = !pause(kPollMs);
        if (controller.generation() != generation) {
            return failure(kNotConnected);
        }
        reply = controller.pollReply();
    }
    if (!reply) {
        return failure(driver_status::kGeneralFailure);
    }
    return DriverAnswer{0, {buffer[0], buffer[1], *reply}};
}

DriverAnswer TouchDriver::handleRequest(uint32_t code, std::vector<uint8_t> &buffer,
                                        ServedController *&addressed) {
    if (std::strcmp(requestName(code), "UNKNOWN") == 0) {
        return failure(driver_status::kInvalidFunction);
    }
    const std::vector<ServedController *> served = served_();
    switch (code) {
        case ioctl::kGetControllerCount:
            return answerU32(buffer, static_cast<uint32_t>(served.size()));
        case ioctl::kGetControllerList: {
            const size_t count = served.size();
            if (buffer.size() < count + 1) {
                return failure(kInsufficientBuffer);
            }
            DriverAnswer answer{0, std::vector<uint8_t>(std::min<size_t>(buffer.size(), 255), 0)};
            answer.data[0] = static_cast<uint8_t>(count);
            for (size_t i = 0; i < count; ++i) {
                answer.data[i + 1] = static_cast<uint8_t>(served[i]->id());
            }
            return answer;
        }
        case ioctl::kSelectController: {
            if (buffer.size() < 4) {
                return failure(kInsufficientBuffer);
            }
            const uint32_t id = readU32(buffer);
            for (ServedController *controller : served) {
                if (controller->id() == id) {
                    selected_ = controller;
                    addressed = controller;
                    return answerU32(buffer, id);
                }
            }
            return failure(kInvalidParameter);
        }
        case ioctl::kGetDriverReady: {
            if (buffer.size() < 8) {
                return failure(kInsufficientBuffer);
            }
            DriverAnswer answer{0, std::vector<uint8_t>(8, 0)};
            writeU32(answer.data, 0, ready_ ? 1 : 0);
            return answer;
        }
        default:
            break;
    }
    // Every other request addresses the selected controller.
    ServedController *selected = this->selected();
    if (!selected) {
        return failure(kNotConnected);
    }
    addressed = selected;
    if (auto answer = calibrationRequest(code, buffer, *selected)) {
        return std::move(*answer);
    }
    DriverSettings &current = selected->current;
    switch (code) {
        case ioctl::kGetUnitNumber:
            return answerU32(buffer, selected->unit());
        case ioctl::kGetControllerDisplay:
            return answerText(buffer, current.displayName, kDisplayTextSize);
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
            current.touchSettings = readU32(buffer);
            return {};
        case ioctl::kSaveTouchSettings:
            return saveSettings(*selected, ParameterStore::kTouch);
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
            return saveSettings(*selected, ParameterStore::kRightClick);
        case ioctl::kSetEdgeAcceleration:
            // There is no save request for these: the driver keeps them at once, in
            // the value the program reads back for the bytes it does not change.
            if (buffer.size() < 5) {
                return failure(kInsufficientBuffer);
            }
            current.edgeAcceleration.assign(buffer.begin(), buffer.begin() + 5);
            return saveSettings(*selected, ParameterStore::kEdgeAcceleration);
        case ioctl::kSetDisplayArea:
            if (buffer.size() < 24) {
                return failure(kInsufficientBuffer);
            }
            for (size_t i = 0; i < 6; ++i) {
                current.displayArea[i] = readU32(buffer, 4 * i);
            }
            return {};
        case ioctl::kSetDisplayName: {
            // A name the display request could not answer whole is refused.
            const std::string name = textIn(buffer);
            if (buffer.empty() || name.size() >= kDisplayTextSize) {
                return failure(buffer.empty() ? kInsufficientBuffer : kInvalidParameter);
            }
            current.displayName = name;
            return {};
        }
        case ioctl::kSaveDisplay:
            return saveSettings(*selected, ParameterStore::kDisplay);
        case ioctl::kApplyDisplay:
            // Puts the stored assignment into effect; after a save that is the one
            // already in effect.
            copySettingGroups(selected->stored, current, ParameterStore::kDisplay);
            return {};
        case ioctl::kReloadSettings: {
            // The hive as it is now, as a restart would read it: a value that was deleted
            // is gone from the driver too.
            DriverSettings reloaded = selected->powerOnSettings();
            ParameterStore(hive_, parametersKeyOf(*selected)).load(reloaded);
            current = selected->stored = reloaded;
            return {};
        }
        default:
            return failure(driver_status::kInvalidFunction);
    }
}

DriverAnswer TouchDriver::saveSettings(ServedController &controller, unsigned groups) {
    copySettingGroups(controller.current, controller.stored, groups);
    const ParameterStore store(hive_, parametersKeyOf(controller));
    return store.save(controller.stored, groups) ? DriverAnswer{}
                                                 : failure(driver_status::kGeneralFailure);
}

}  // namespace korvex::driver
