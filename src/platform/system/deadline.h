#pragma once

#include <chrono>

namespace korvex::platform {

// One time limit shared by the steps of an exchange, so that a peer cannot stretch
// it by answering each step just in time.
class Deadline {
public:
    // A negative limit never expires.
    explicit Deadline(int timeoutMs)
        : limited_(timeoutMs >= 0),
          end_(std::chrono::steady_clock::now() +
               std::chrono::milliseconds(limited_ ? timeoutMs : 0)) {}

    // Milliseconds left (0 once passed), or -1 without a limit: the form poll() takes.
    int remainingMs() const {
        if (!limited_) {
            return -1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end_ - std::chrono::steady_clock::now())
                              .count();
        return left > 0 ? static_cast<int>(left) : 0;
    }
    bool expired() const { return remainingMs() == 0; }

private:
    bool limited_;
    std::chrono::steady_clock::time_point end_;
};

}  // namespace korvex::platform
