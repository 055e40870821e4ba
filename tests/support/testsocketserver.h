#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvex::test {

// A listening Unix stream socket at path (a stale socket file there is replaced);
// -1 on failure. The caller owns the descriptor.
int listenUnixSocket(const std::string &path, int backlog = 16);

// A Unix socket server on its own thread, standing in for a driver or a hub.
// Every accepted connection runs handler on a thread of its own; the connection is
// closed when the handler returns. Destruction wakes handlers that are blocked
// reading (their reads see the end of the stream), joins them and removes the
// socket file.
class TestSocketServer {
public:
    using Handler = std::function<void(int connectionFd)>;

    TestSocketServer(std::string path, Handler handler);
    ~TestSocketServer();
    TestSocketServer(const TestSocketServer &) = delete;
    TestSocketServer &operator=(const TestSocketServer &) = delete;

    const std::string &path() const { return path_; }
    int connectionsAccepted() const { return accepted_; }
    // Connections whose handler has returned and that are closed.
    int connectionsFinished() const { return finished_; }

private:
    void acceptLoop();
    void serve(int connectionFd);

    std::string path_;
    Handler handler_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::atomic<int> accepted_ = 0;
    std::atomic<int> finished_ = 0;
    std::mutex mutex_;
    std::vector<int> openConnections_;
    std::vector<std::thread> handlerThreads_;
    std::thread acceptThread_;
};

// Reads until the peer closes the connection (or it is shut down): a server that
// takes a request and never answers.
void waitForPeerToClose(int connectionFd);

}  // namespace korvex::test
