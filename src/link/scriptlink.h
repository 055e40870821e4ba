#pragma once

#include <cstddef>
#include <cstdint>

namespace korvex::model {
class QWDriverInterface;
}

// The link operations the scripting host calls on behalf of scripts. They work on
// the one device model the program entry registers; before that (or after it is
// unregistered with null) they do nothing and give neutral results.
namespace korvex::link {

inline constexpr size_t kScriptReportSize = 65;

void registerDeviceModel(model::QWDriverInterface *deviceModel);

// The reply to one byte; 0xCC when nothing came back, 255 with no device model.
uint8_t scriptSendByte(uint8_t byte);
int32_t scriptOpen();
int32_t scriptClose();
int32_t scriptCurrentController();
int32_t scriptSelectController(int32_t index);
int32_t scriptControllerCount();
uint32_t scriptDriverReady();
// report and reply hold kScriptReportSize bytes.
void scriptSendReport(const uint8_t *report, uint8_t *reply);
// The command bytes start at byte 1 of command; replies go to reply from byte 1
// on. Both hold kScriptReportSize bytes.
void scriptSendCommand(const uint8_t *command, uint8_t *reply, uint32_t &count);
// How many bytes of a command area belong to the command (see scriptSendCommand).
size_t scriptCommandLength(const uint8_t *command);
bool scriptReadRam(uint8_t address, uint8_t &value);
bool scriptWriteRam(uint8_t first, uint8_t second);
int32_t scriptFindBootloader();

}  // namespace korvex::link
