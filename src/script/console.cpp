/*
 * Reads single keys and sets text colours, with a separate path for streams that are not
 * terminals. On a terminal, line buffering and echo are switched off just for the length of one
 * call, and the saved settings come back when it returns.
 */
#include "script/console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace korvex::script {

namespace {

// Keys arrive one at a time and unechoed while this lives.
class RawTerminal {
public:
    RawTerminal() {
        active_ = tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (active_) {
            termios raw = saved_;
            // TCSANOW below changes the mode without discarding keys already typed.
            raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
            // With these two values a read blocks until one byte is there, with no time limit.
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        }
    }
    ~RawTerminal() {
        if (active_) {
            tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
        }
    }
    RawTerminal(const RawTerminal &) = delete;
    RawTerminal &operator=(const RawTerminal &) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

int bytesWaiting() {
    int count = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &count) != 0) {
        return 0;
    }
    return count;
}

// End of input and a read error give 0, the same as a zero byte.
int readOneByte() {
    unsigned char byte = 0;
    return read(STDIN_FILENO, &byte, 1) == 1 ? byte : 0;
}

}  // namespace

int consoleGetch() {
    if (isatty(STDIN_FILENO) == 0) {
        return bytesWaiting() > 0 ? readOneByte() : 0;
    }
    const RawTerminal raw;
    return readOneByte();
}

int consoleKbhit() {
    if (isatty(STDIN_FILENO) == 0) {
        return bytesWaiting() > 0 ? 1 : 0;
    }
    // In line mode poll would report a key only after Enter.
    const RawTerminal raw;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0 ? 1 : 0;
}

void setConsoleColour(std::FILE *output, int colour) {
    if (isatty(fileno(output)) == 0) {
        return;
    }
    switch (colour) {
        case 9:
            std::fputs("\033[94m", output);
            break;
        case 11:
            std::fputs("\033[96m", output);
            break;
        default:
            std::fputs("\033[0m", output);
            break;
    }
}

}  // namespace korvex::script
