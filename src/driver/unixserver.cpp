#include "driver/unixserver.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/wire.h"

namespace korvex::driver {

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
        ::listen(listenFd_, 64) != 0) {
        error = path_ + ": " + std::strerror(errno);
        if (listenFd_ >= 0) {
            ::close(listenFd_);
            listenFd_ = -1;
        }
        return false;
    }
    started_ = true;
    stopping_ = false;
    std::lock_guard<std::mutex> lock(mutex_);
    startWorkerLocked();
    return true;
}

void UnixServer::startWorkerLocked() {
    ++idleWorkers_;
    workers_.emplace_back([this] { work(); });
}

void UnixServer::work() {
    for (;;) {
        // A blocking accept wakes one waiting worker per connection.
        const int connectionFd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopping_) {
            if (connectionFd >= 0) {
                ::close(connectionFd);
            }
            return;
        }
        if (connectionFd < 0) {
            continue;
        }
        if (--idleWorkers_ == 0) {
            startWorkerLocked();
        }
        openConnections_.insert(connectionFd);
        lock.unlock();
        handler_(connectionFd);
        lock.lock();
        // Closed under the lock: stop() must never shut down a number the system
        // has already given to another file.
        openConnections_.erase(connectionFd);
        ::close(connectionFd);
        ++idleWorkers_;
    }
}

void UnixServer::stop() {
    if (!started_) {
        return;
    }
    started_ = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Shutting the listener down ends the workers' accepts, and shutting a
        // connection down ends its handler's blocking reads.
        ::shutdown(listenFd_, SHUT_RDWR);
        for (const int connectionFd : openConnections_) {
            ::shutdown(connectionFd, SHUT_RDWR);
        }
    }
    // No worker starts another once stopping_ is set.
    for (std::thread &worker : workers_) {
        worker.join();
    }
    workers_.clear();
    idleWorkers_ = 0;
    ::close(listenFd_);
    listenFd_ = -1;
    ::unlink(path_.c_str());
}

}  // namespace korvex::driver
