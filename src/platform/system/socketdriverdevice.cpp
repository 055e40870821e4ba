#include "platform/system/driverdevice.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/system/deadline.h"
#include "platform/system/paths.h"
#include "platform/system/uniquefd.h"
#include "platform/system/wire.h"

namespace korvex::platform {

SocketDriverDevice::SocketDriverDevice() : SocketDriverDevice(driverSocketPath()) {}

SocketDriverDevice::SocketDriverDevice(std::string socketPath, int timeoutMs)
    : socketPath_(std::move(socketPath)), timeoutMs_(timeoutMs) {}

DriverDevice::Result SocketDriverDevice::request(uint32_t code, uint8_t *buffer, uint32_t &size) {
    const uint32_t length = buffer != nullptr ? size : 0;
    // One limit covers connecting, sending and the whole answer, so a driver that
    // stalls at any step costs at most timeoutMs.
    const Deadline deadline(timeoutMs_);
    const UniqueFd connection(connectUnixSocket(socketPath_, deadline.remainingMs()));
    if (!connection.valid()) {
        return Result::CannotOpen;
    }

    WireWriter requestBytes;
    requestBytes.u32(code);
    requestBytes.u32(length);
    requestBytes.raw(buffer, length);
    if (!sendAll(connection.get(), requestBytes.bytes().data(), requestBytes.bytes().size(),
                 deadline.remainingMs())) {
        return Result::Failed;
    }

    // The answer is waited for asleep in the kernel. Watching for it on the processor
    // instead answered a refresh of 32 controllers about a quarter sooner, but kept the
    // thread busy nearly all the time it waited.
    uint8_t header[8];
    if (!receiveAll(connection.get(), header, sizeof header, deadline.remainingMs())) {
        return Result::Failed;
    }
    WireReader headerReader(header, sizeof header);
    const uint32_t status = headerReader.u32();
    const uint32_t answerLength = headerReader.u32();
    if (status != 0 || answerLength > length) {
        return Result::Failed;
    }
    // The answer is collected whole before it touches the caller's buffer, so a
    // driver that breaks off mid-answer leaves the buffer as it was.
    std::vector<uint8_t> answer(answerLength);
    if (!receiveAll(connection.get(), answer.data(), answer.size(), deadline.remainingMs())) {
        return Result::Failed;
    }
    if (answerLength > 0) {
        std::memcpy(buffer, answer.data(), answerLength);
    }
    size = answerLength;
    return Result::Done;
}

}  // namespace korvex::platform
