#pragma once

#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace korvex::driver {

// A listening Unix stream socket with one thread per open connection. The handler
// owns the connection until it returns; the server closes it afterwards. Threads
// are kept for the next connection rather than started per connection: clients
// open one connection per request, and starting a thread would cost more than
// serving the request.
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
    // Each worker accepts a connection itself and serves it; whoever takes the last
    // idle worker's place starts another, so one is always waiting in accept.
    void work();
    void startWorkerLocked();

    std::string path_;
    Handler handler_;
    int listenFd_ = -1;
    std::mutex mutex_;
    std::list<std::thread> workers_;
    std::set<int> openConnections_;
    int idleWorkers_ = 0;
    bool stopping_ = false;
    bool started_ = false;
};

}  // namespace korvex::driver
