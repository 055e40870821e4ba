#include "platform/system/wire.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/system/deadline.h"

namespace korvex::platform {

void WireWriter::u16(uint16_t value) {
    u8(static_cast<uint8_t>(value));
    u8(static_cast<uint8_t>(value >> 8));
}

void WireWriter::u32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        u8(static_cast<uint8_t>(value >> shift));
    }
}

void WireWriter::raw(const uint8_t *data, size_t length) {
    if (length > 0) {
        bytes_.insert(bytes_.end(), data, data + length);
    }
}

void WireWriter::text(const std::string &value) {
    const size_t length = value.size() > 0xFFFF ? 0xFFFF : value.size();
    u16(static_cast<uint16_t>(length));
    raw(reinterpret_cast<const uint8_t *>(value.data()), length);
}

bool WireReader::take(size_t length) {
    if (failed_ || length > remaining()) {
        failed_ = true;
        return false;
    }
    return true;
}

uint8_t WireReader::u8() {
    if (!take(1)) {
        return 0;
    }
    return data_[position_++];
}

uint16_t WireReader::u16() {
    if (!take(2)) {
        return 0;
    }
    const uint16_t value = static_cast<uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
    position_ += 2;
    return value;
}

uint32_t WireReader::u32() {
    if (!take(4)) {
        return 0;
    }
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | data_[position_ + static_cast<size_t>(i)];
    }
    position_ += 4;
    return value;
}

std::vector<uint8_t> WireReader::raw(size_t length) {
    if (!take(length)) {
        return {};
    }
    std::vector<uint8_t> bytes(data_ + position_, data_ + position_ + length);
    position_ += length;
    return bytes;
}

std::string WireReader::text() {
    const uint16_t length = u16();
    const std::vector<uint8_t> bytes = raw(length);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> WireReader::rest() {
    return raw(remaining());
}

namespace {

bool waitFor(int socketFd, short events, const Deadline &deadline) {
    for (;;) {
        pollfd entry{socketFd, events, 0};
        const int ready = ::poll(&entry, 1, deadline.remainingMs());
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool unlimited(const Deadline &deadline) {
    return deadline.remainingMs() < 0;
}

// Reads first and polls only when nothing is there: a message's body comes with its
// header, so a poll before every read would cost a system call per message for
// nothing. waitFirst is for bytes that are surely still on their way (a reply just
// asked for). Without a deadline the blocking read itself is the wait.
bool receiveBefore(int socketFd, uint8_t *data, size_t length, const Deadline &deadline,
                   bool waitFirst) {
    const bool blockingRead = unlimited(deadline);
    const int flags = blockingRead ? 0 : MSG_DONTWAIT;
    bool wait = waitFirst && !blockingRead;
    size_t received = 0;
    while (received < length) {
        if (wait && !waitFor(socketFd, POLLIN, deadline)) {
            return false;
        }
        const ssize_t count = ::recv(socketFd, data + received, length - received, flags);
        if (count == 0) {
            return false;
        }
        if (count < 0) {
            if (errno == EINTR) {
                wait = false;
                continue;
            }
            if (errno == EAGAIN) {
                wait = true;
                continue;
            }
            return false;
        }
        received += static_cast<size_t>(count);
        // The rest of a message that came in parts is most likely still in transit.
        wait = !blockingRead;
    }
    return true;
}

}  // namespace

bool sendAll(int socketFd, const uint8_t *data, size_t length, int timeoutMs) {
    const Deadline deadline(timeoutMs);
    size_t sent = 0;
    // Messages are small and the socket has room nearly always: send first, and wait
    // for room only when the socket is full. Never blocking in send also keeps a peer
    // that stops reading from holding the call past its deadline.
    bool wait = false;
    while (sent < length) {
        if (wait && !waitFor(socketFd, POLLOUT, deadline)) {
            return false;
        }
        const ssize_t written =
            ::send(socketFd, data + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN) {
                wait = true;
                continue;
            }
            return false;
        }
        sent += static_cast<size_t>(written);
        wait = sent < length;
    }
    return true;
}

bool receiveAll(int socketFd, uint8_t *data, size_t length, int timeoutMs) {
    return receiveBefore(socketFd, data, length, Deadline(timeoutMs), true);
}

bool sendMessage(int socketFd, const std::vector<uint8_t> &message, int timeoutMs) {
    WireWriter framed;
    framed.u32(static_cast<uint32_t>(message.size()));
    framed.raw(message);
    return sendAll(socketFd, framed.bytes().data(), framed.bytes().size(), timeoutMs);
}

bool receiveMessage(int socketFd, std::vector<uint8_t> &message, int timeoutMs, size_t maxLength) {
    // Header and body share one deadline: the limit is on the whole message.
    const Deadline deadline(timeoutMs);
    uint8_t header[4];
    if (!receiveBefore(socketFd, header, sizeof header, deadline, true)) {
        return false;
    }
    const uint32_t length = WireReader(header, sizeof header).u32();
    if (length > maxLength) {
        return false;
    }
    message.resize(length);
    return receiveBefore(socketFd, message.data(), length, deadline, false);
}

void watchForReadable(int socketFd, std::chrono::microseconds window) {
    const auto end = std::chrono::steady_clock::now() + window;
    pollfd entry{socketFd, POLLIN, 0};
    while (::poll(&entry, 1, 0) == 0 && std::chrono::steady_clock::now() < end) {
        ::sched_yield();
    }
}

int connectUnixSocket(const std::string &path, int timeoutMs) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socketFd < 0) {
        return -1;
    }
    // A blocking connect waits without end while the listener's backlog is full,
    // which is what a peer that has stopped accepting looks like; a non-blocking
    // one reports EAGAIN instead, so retry until the deadline.
    const Deadline deadline(timeoutMs);
    for (;;) {
        if (::connect(socketFd, reinterpret_cast<const sockaddr *>(&address), sizeof address) ==
            0) {
            break;
        }
        if ((errno != EAGAIN && errno != EINTR) || deadline.expired()) {
            ::close(socketFd);
            return -1;
        }
        const timespec pause{0, 2 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    const int flags = ::fcntl(socketFd, F_GETFL);
    if (flags < 0 || ::fcntl(socketFd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(socketFd);
        return -1;
    }
    return socketFd;
}

}  // namespace korvex::platform
