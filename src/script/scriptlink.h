#pragma once

#include <cstddef>
#include <cstdint>

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::script {

inline constexpr size_t kScriptReportSize = 65;

// The link operations the scripting host calls on behalf of scripts, on the device
// model it was given. The Lua functions find this object in the Lua registry.
class ScriptLink {
public:
    explicit ScriptLink(model::QWDriverInterface &deviceModel) : deviceModel_(deviceModel) {}

    // The reply to one byte; 0xCC when nothing came back.
    uint8_t sendByte(uint8_t byte);
    // The same with a reply time-out of at least waitMs for this byte alone; the
    // time-out in force is kept.
    uint8_t sendByteWaiting(uint8_t byte, uint16_t waitMs);
    int32_t open();
    int32_t close();
    int32_t currentController();
    int32_t selectController(int32_t index);
    int32_t controllerCount();
    uint32_t driverReady();
    // report and reply hold kScriptReportSize bytes.
    void sendReport(const uint8_t *report, uint8_t *reply);
    // A boot loader answer that came after its report's exchange; false when none
    // is waiting (see ControllerLink::readBootloaderAnswer).
    bool readReportAnswer(uint8_t *reply);
    // The command bytes start at byte 1 of command; replies go to reply from byte 1
    // on. Both hold kScriptReportSize bytes.
    void sendCommand(const uint8_t *command, uint8_t *reply, uint32_t &count);
    // How many bytes of a command area belong to the command (see sendCommand).
    static size_t commandLength(const uint8_t *command);
    bool readRam(uint8_t address, uint8_t &value);
    bool writeRam(uint8_t first, uint8_t second);
    int32_t findBootloader();

private:
    model::QWDriverInterface &deviceModel_;
};

}  // namespace korvex::script
