#include "platform/hid/hidhubreply.h"

#include <QByteArray>
#include <QString>

#include "platform/system/wire.h"

namespace korvex::platform::hub {

Reply parseReply(const std::vector<uint8_t> &body) {
    WireReader reader(body);
    Reply reply;
    reply.status = reader.i32();
    if (reader.failed()) {
        reply.errorText = "the HID hub sent a reply without a status";
        return reply;
    }
    if (reply.status >= 0) {
        reply.kind = Reply::Kind::Success;
        reply.results = reader.rest();
        return reply;
    }
    reply.kind = Reply::Kind::Failure;
    reply.errorText = reader.text();
    if (reader.failed() || reply.errorText.empty()) {
        reply.errorText = "the HID hub reported a failure";
    }
    return reply;
}

bool parseDeviceList(const std::vector<uint8_t> &results, std::vector<HidDeviceInfo> &devices) {
    devices.clear();
    WireReader reader(results);
    const uint32_t count = reader.u32();
    // The count is not trusted for reserving memory: each entry must actually be
    // there, which also ends the loop early on a count far beyond the data.
    for (uint32_t index = 0; index < count && !reader.failed(); ++index) {
        HidDeviceInfo device;
        device.path = reader.text();
        device.vendorId = reader.u16();
        device.productId = reader.u16();
        device.versionNumber = reader.u16();
        device.productString = wideFromUtf8(reader.text());
        devices.push_back(std::move(device));
    }
    if (reader.failed()) {
        devices.clear();
        return false;
    }
    return true;
}

bool parseAttributes(const std::vector<uint8_t> &results, HidAttributes &attributes) {
    WireReader reader(results);
    HidAttributes parsed;
    parsed.vendorId = reader.u16();
    parsed.productId = reader.u16();
    parsed.versionNumber = reader.u16();
    if (reader.failed()) {
        return false;
    }
    attributes = parsed;
    return true;
}

bool parseProductString(const std::vector<uint8_t> &results, std::wstring &productString) {
    WireReader reader(results);
    const std::string text = reader.text();
    if (reader.failed()) {
        return false;
    }
    productString = wideFromUtf8(text);
    return true;
}

std::wstring wideFromUtf8(const std::string &text) {
    return QString::fromUtf8(
               QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())))
        .toStdWString();
}

}  // namespace korvex::platform::hub
