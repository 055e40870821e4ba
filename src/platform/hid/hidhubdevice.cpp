#include "platform/hid/hidhubdevice.h"

#include <cstring>
#include <utility>

#include "platform/hid/hidhubcall.h"
#include "platform/hid/hubprotocol.h"
#include "platform/system/wire.h"

namespace korvex::platform {

HubHidDevice::HubHidDevice(UniqueFd connection, int timeoutMs)
    : connection_(std::move(connection)), timeoutMs_(timeoutMs) {}

bool HubHidDevice::call(const std::vector<uint8_t> &request, int timeoutMs, hub::Reply &reply) {
    if (!connection_.valid()) {
        lastError_ = "the HID hub connection is closed";
        return false;
    }
    reply = hub::call(connection_.get(), request, timeoutMs);
    switch (reply.kind) {
        case hub::Reply::Kind::Success:
            return true;
        case hub::Reply::Kind::Failure:
            lastError_ = reply.errorText;
            return false;
        case hub::Reply::Kind::Broken:
            break;
    }
    // A reply that is late or garbled leaves the stream out of step: any later
    // reply could belong to an earlier call, so the device is closed for good.
    lastError_ = reply.errorText;
    connection_.reset();
    return false;
}

int HubHidDevice::sendReport(uint8_t opcode, const uint8_t *data, size_t length) {
    if (data == nullptr && length > 0) {
        lastError_ = "no report to send";
        return -1;
    }
    WireWriter request;
    request.u8(opcode);
    request.raw(data, length);
    hub::Reply reply;
    if (!call(request.bytes(), timeoutMs_, reply)) {
        return -1;
    }
    return reply.status;
}

int HubHidDevice::receiveReport(const std::vector<uint8_t> &request, int timeoutMs, uint8_t *data,
                                size_t length) {
    hub::Reply reply;
    if (!call(request, timeoutMs, reply)) {
        return -1;
    }
    const size_t count = reply.results.size();
    if (count > length || static_cast<size_t>(reply.status) != count) {
        lastError_ = "the HID hub sent a report that does not fit";
        return -1;
    }
    if (count > 0) {
        std::memcpy(data, reply.results.data(), count);
    }
    return reply.status;
}

int HubHidDevice::sendFeatureReport(const uint8_t *data, size_t length) {
    return sendReport(hub::kSendFeatureReport, data, length);
}

int HubHidDevice::writeOutputReport(const uint8_t *data, size_t length) {
    return sendReport(hub::kWriteOutputReport, data, length);
}

int HubHidDevice::getFeatureReport(uint8_t *data, size_t length) {
    if (data == nullptr || length == 0) {
        lastError_ = "no buffer for the feature report";
        return -1;
    }
    WireWriter request;
    request.u8(hub::kGetFeatureReport);
    request.u32(static_cast<uint32_t>(length));
    request.raw(data, length);
    return receiveReport(request.bytes(), timeoutMs_, data, length);
}

int HubHidDevice::readInputReport(uint8_t *data, size_t length) {
    if (data == nullptr || length == 0) {
        lastError_ = "no buffer for the input report";
        return -1;
    }
    WireWriter request;
    request.u8(hub::kReadInputReport);
    request.u32(static_cast<uint32_t>(length));
    // A blocking read waits as long as hidapi's would: until a report comes or the
    // hub goes away.
    request.i32(nonBlocking_ ? 0 : -1);
    return receiveReport(request.bytes(), nonBlocking_ ? timeoutMs_ : -1, data, length);
}

bool HubHidDevice::setNonBlocking(bool nonBlocking) {
    nonBlocking_ = nonBlocking;
    return true;
}

std::wstring HubHidDevice::productString() {
    WireWriter request;
    request.u8(hub::kGetProductString);
    hub::Reply reply;
    std::wstring product;
    if (call(request.bytes(), timeoutMs_, reply) &&
        !hub::parseProductString(reply.results, product)) {
        lastError_ = "the HID hub sent a malformed product string";
    }
    return product;
}

bool HubHidDevice::attributes(HidAttributes &attributes) {
    WireWriter request;
    request.u8(hub::kGetAttributes);
    hub::Reply reply;
    if (!call(request.bytes(), timeoutMs_, reply)) {
        return false;
    }
    if (!hub::parseAttributes(reply.results, attributes)) {
        lastError_ = "the HID hub sent malformed attributes";
        return false;
    }
    return true;
}

std::string HubHidDevice::lastError() const {
    return lastError_;
}

}  // namespace korvex::platform
