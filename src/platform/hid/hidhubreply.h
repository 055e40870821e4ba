#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hid/hid.h"

// Reading the HID hub's replies (hubprotocol.h). Everything here comes from another
// process, so each function checks every length before it trusts it.
namespace korvex::platform::hub {

struct Reply {
    enum class Kind {
        Success,  // status >= 0, results follow
        Failure,  // the hub refused the call; the connection is still in step
        Broken,   // no usable reply: the connection can no longer be trusted
    };
    Kind kind = Kind::Broken;
    int32_t status = -1;
    std::vector<uint8_t> results;
    std::string errorText;  // for Failure and Broken
};

Reply parseReply(const std::vector<uint8_t> &body);

// kEnumerate's results. False, with devices left empty, when they are cut short.
bool parseDeviceList(const std::vector<uint8_t> &results, std::vector<HidDeviceInfo> &devices);
// kGetAttributes' results.
bool parseAttributes(const std::vector<uint8_t> &results, HidAttributes &attributes);
// kGetProductString's results.
bool parseProductString(const std::vector<uint8_t> &results, std::wstring &productString);

// The hub sends UTF-8; the HID interface speaks wide strings as hidapi does.
// Invalid sequences become replacement characters.
std::wstring wideFromUtf8(const std::string &text);

}  // namespace korvex::platform::hub
