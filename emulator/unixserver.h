#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace korvex::emu {

// A listening Unix stream socket with one thread per connection. The handler owns
// the connection until it returns; the server closes it afterwards.
class UnixServer {
public:
    using Handler = std::function<void(int connectionFd)>;

    UnixServer(std::string path, Handler handler);
    ~UnixServer();
    UnixServer(const UnixServer &) = delete;
    UnixServer &operator=(const UnixServer &) = delete;

    // Binds, replacing a socket file that nobody listens on any more. Fails when
    // another process still serves the path or the path is not a socket.
    bool start(std::string &error);
    // Ends every connection, joins the threads and removes the socket file.
    void stop();

private:
    struct Connection {
        int fd;
        std::thread thread;
        std::atomic<bool> finished{false};
    };

    void acceptLoop();
    void reapFinished();

    std::string path_;
    Handler handler_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    std::thread acceptThread_;
    std::mutex connectionsMutex_;
    std::list<Connection> connections_;
    bool started_ = false;
};

}  // namespace korvex::emu
