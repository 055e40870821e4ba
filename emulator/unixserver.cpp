#include "unixserver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/wire.h"

namespace korvex::emu {

UnixServer::UnixServer(std::string path, Handler handler)
    : path_(std::move(path)), handler_(std::move(handler)) {}

UnixServer::~UnixServer() {
    stop();
}

namespace {

// A socket file left by a crashed run refuses connections; a live one accepts.
bool replaceStaleSocket(const std::string &path, std::string &error) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISSOCK(status.st_mode)) {
        error = path + " exists and is not a socket";
        return false;
    }
    const int probe = platform::connectUnixSocket(path);
    if (probe >= 0) {
        ::close(probe);
        error = path + " is served by another running emulator";
        return false;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool UnixServer::start(std::string &error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path) {
        error = path_ + ": path too long for a socket";
        return false;
    }
    if (!replaceStaleSocket(path_, error)) {
        return false;
    }
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 ||
        ::bind(listenFd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 64) != 0 || ::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        error = path_ + ": " + std::strerror(errno);
        if (listenFd_ >= 0) {
            ::close(listenFd_);
            listenFd_ = -1;
        }
        return false;
    }
    started_ = true;
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void UnixServer::acceptLoop() {
    for (;;) {
        pollfd entries[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (entries[1].revents != 0) {
            return;
        }
        const int connectionFd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connectionFd < 0) {
            continue;
        }
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        reapFinished();
        Connection &connection = connections_.emplace_back();
        connection.fd = connectionFd;
        connection.thread = std::thread([this, &connection] {
            handler_(connection.fd);
            connection.finished = true;
        });
    }
}

void UnixServer::reapFinished() {
    for (auto connection = connections_.begin(); connection != connections_.end();) {
        if (connection->finished) {
            connection->thread.join();
            ::close(connection->fd);
            connection = connections_.erase(connection);
        } else {
            ++connection;
        }
    }
}

void UnixServer::stop() {
    if (!started_) {
        return;
    }
    started_ = false;
    const uint8_t wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFds_[1], &wake, 1);
    acceptThread_.join();
    {
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        // Shutting a connection down ends the handler's blocking reads.
        for (Connection &connection : connections_) {
            ::shutdown(connection.fd, SHUT_RDWR);
        }
    }
    for (Connection &connection : connections_) {
        connection.thread.join();
        ::close(connection.fd);
    }
    connections_.clear();
    ::close(listenFd_);
    ::close(wakeFds_[0]);
    ::close(wakeFds_[1]);
    listenFd_ = -1;
    ::unlink(path_.c_str());
}

}  // namespace korvex::emu
