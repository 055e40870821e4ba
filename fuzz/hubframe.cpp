// Feeds arbitrary bytes to the HID hub client's reply parsing, both as a whole reply
// body and as the results of each call that carries structured results.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/hid/hidhubreply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace korvex::platform;
    const std::vector<uint8_t> bytes(data, data + size);

    const hub::Reply reply = hub::parseReply(bytes);
    const std::vector<uint8_t> &results =
        reply.kind == hub::Reply::Kind::Success ? reply.results : bytes;

    std::vector<HidDeviceInfo> devices;
    hub::parseDeviceList(results, devices);
    HidAttributes attributes;
    hub::parseAttributes(results, attributes);
    std::wstring productString;
    hub::parseProductString(results, productString);
    return 0;
}
