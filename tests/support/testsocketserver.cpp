/*
 * Serves a Unix socket with one accepting thread and one thread per connection. The accept loop
 * sleeps until a client arrives or the stop pipe becomes readable, and passes each connection to
 * the handler. The mutex guards the list of open descriptors, through which the destructor can
 * wake blocked handlers before joining them.
 */
#include "testsocketserver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace korvex::test {

int listenUnixSocket(const std::string &path, int backlog) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating null must fit too: with a 108-byte sun_path, 107 characters is the longest
    // path accepted.
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TestSocketServer::TestSocketServer(std::string path, Handler handler)
    : path_(std::move(path)), handler_(std::move(handler)) {
    listenFd_ = listenUnixSocket(path_);
    if (listenFd_ < 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot listen on " + path_);
    }
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

TestSocketServer::~TestSocketServer() {
    const char stop = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe_[1], &stop, 1);
    // Joined first, so no connection or handler thread can be added while the steps below walk the
    // lists.
    acceptThread_.join();
    {
        // Handlers close their descriptor under this lock, so a listed number cannot have been
        // closed and reused. The lock must be released before the joins, because serve() takes it
        // to finish.
        const std::lock_guard lock(mutex_);
        for (const int fd : openConnections_) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    for (std::thread &thread : handlerThreads_) {
        thread.join();
    }
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    ::unlink(path_.c_str());
}

void TestSocketServer::acceptLoop() {
    for (;;) {
        pollfd entries[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            continue;
        }
        // Checked before accepting, so a stop request wins over a waiting client.
        if (entries[1].revents != 0) {
            return;
        }
        const int connectionFd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connectionFd < 0) {
            continue;
        }
        ++accepted_;
        const std::lock_guard lock(mutex_);
        openConnections_.push_back(connectionFd);
        handlerThreads_.emplace_back([this, connectionFd] { serve(connectionFd); });
    }
}

void TestSocketServer::serve(int connectionFd) {
    handler_(connectionFd);
    {
        const std::lock_guard lock(mutex_);
        openConnections_.erase(
            std::find(openConnections_.begin(), openConnections_.end(), connectionFd));
        ::close(connectionFd);
    }
    // Raised only after the close, so whoever sees the new count can rely on the connection being
    // closed.
    ++finished_;
}

void waitForPeerToClose(int connectionFd) {
    char scratch[256];
    while (::recv(connectionFd, scratch, sizeof scratch, 0) > 0) {
    }
}

}  // namespace korvex::test
