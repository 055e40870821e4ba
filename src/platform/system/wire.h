#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvex::platform {

// Little-endian encoding for the socket protocols of the driver device and the
// HID hub. A reader that runs past its data sets failed() and yields zeros, so a
// short or malformed message is found with one check at the end.
class WireWriter {
public:
    void u8(uint8_t value) { bytes_.push_back(value); }
    void u16(uint16_t value);
    void u32(uint32_t value);
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void raw(const uint8_t *data, size_t length);
    void raw(const std::vector<uint8_t> &data) { raw(data.data(), data.size()); }
    // u16 length, then the bytes.
    void text(const std::string &value);

    const std::vector<uint8_t> &bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

class WireReader {
public:
    WireReader(const uint8_t *data, size_t length) : data_(data), length_(length) {}
    explicit WireReader(const std::vector<uint8_t> &data) : WireReader(data.data(), data.size()) {}

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    std::vector<uint8_t> raw(size_t length);
    std::string text();
    std::vector<uint8_t> rest();

    bool failed() const { return failed_; }
    size_t remaining() const { return length_ - position_; }

private:
    bool take(size_t length);

    const uint8_t *data_;
    size_t length_;
    size_t position_ = 0;
    bool failed_ = false;
};

// Blocking helpers over a connected stream socket. Each returns false on error,
// end of stream or when the deadline (milliseconds from the call, -1 for none)
// passes.
bool sendAll(int socketFd, const uint8_t *data, size_t length, int timeoutMs);
bool receiveAll(int socketFd, uint8_t *data, size_t length, int timeoutMs);
// A message is a u32 length followed by that many bytes.
bool sendMessage(int socketFd, const std::vector<uint8_t> &message, int timeoutMs);
bool receiveMessage(int socketFd, std::vector<uint8_t> &message, int timeoutMs,
                    size_t maxLength = 1 << 20);

// Looks for something to read (or the end of the stream) without sleeping, yielding
// the CPU between looks, for at most `window`. Waking a thread that sleeps in the
// kernel costs tens of microseconds once its CPU has gone idle (far more on a
// virtual machine), so a peer known to send soon is cheaper watched for than waited
// for; the blocking read that follows does the waiting when nothing came.
void watchForReadable(int socketFd, std::chrono::microseconds window);

// Connects a Unix stream socket; -1 when there is no socket, it refuses, or its
// listener has not made room for the connection within timeoutMs (-1 for no limit).
int connectUnixSocket(const std::string &path, int timeoutMs = 3000);

}  // namespace korvex::platform
