// Time per command byte over a USB controller's HID interface, against the floor
// of the two 1 ms pauses every byte takes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "emulatedlink.h"
#include "link/controllerlink.h"
#include "link/linkresult.h"
#include "platform/system/sleeper.h"

namespace {

// An odd number of rounds gives the sorted list a true middle element: of 5 results, index 5 / 2 =
// 2 is the third.
constexpr int kRounds = 5;
// Must be a multiple of every exchange size tried in main. 1, 4 and 20 give 200, 50 and 10
// exchanges; a size of 3 would send 201 bytes while the average still divided by 200.
constexpr size_t kBytesPerRound = 200;
constexpr double kFloorMs = 2.0;

double millisecondsPerByte(korvex::link::ControllerLink &link, size_t bytesPerExchange) {
    const std::vector<uint8_t> commands(bytesPerExchange, 0x56);
    std::vector<uint8_t> reply(bytesPerExchange);
    const auto start = std::chrono::steady_clock::now();
    for (size_t sent = 0; sent < kBytesPerRound; sent += bytesPerExchange) {
        // Set afresh for each exchange because the call may change it: afterwards it is compared
        // as the reply's length, which must be one byte per command byte.
        size_t capacity = reply.size();
        if (link.hidExchange(commands.data(), commands.size(), reply.data(), capacity) !=
                korvex::link::kLinkDone ||
            capacity != bytesPerExchange) {
            std::fprintf(stderr, "exchange failed\n");
            // One failed exchange ends the whole benchmark, since a round cut short would show up
            // as a fast one.
            std::exit(1);
        }
    }
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / static_cast<double>(kBytesPerRound);
}

// What the two pauses really cost here: a 1 ms sleep overshoots by the timer slack
// and the scheduler's wake-up latency.
double measuredPauseFloorMs(korvex::platform::Sleeper &sleeper) {
    constexpr int kPauses = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int pause = 0; pause < kPauses; ++pause) {
        sleeper.sleepMs(1);
    }
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    // Average pause times the two pauses of a byte: 200 sleeps taking 212 ms give 2 * 212 / 200 =
    // 2.12 ms.
    return 2.0 * elapsed.count() / kPauses;
}

}  // namespace

int main() {
    korvex::bench::EmulatedLink emulated;
    if (!emulated.ready()) {
        return 1;
    }
    korvex::link::ControllerLink &link = emulated.link();
    korvex::platform::Sleeper &sleeper = emulated.sleeper();
    std::printf("command bytes over the emulator's HID interface, %zu bytes per round\n",
                kBytesPerRound);
    std::printf("%-22s %10s %10s %10s\n", "bytes per exchange", "best ms", "median ms",
                "over floor");
    for (const size_t bytesPerExchange : {size_t{1}, size_t{4}, size_t{20}}) {
        std::vector<double> rounds;
        for (int round = 0; round < kRounds; ++round) {
            rounds.push_back(millisecondsPerByte(link, bytesPerExchange));
        }
        // Sorting puts the best round at the front and the median in the middle.
        std::sort(rounds.begin(), rounds.end());
        const double median = rounds[rounds.size() / 2];
        // The excess is relative to the nominal floor, not the measured one: a median of 2.15 ms
        // prints as 7.5%.
        std::printf("%-22zu %10.3f %10.3f %9.1f%%\n", bytesPerExchange, rounds.front(), median,
                    (median / kFloorMs - 1.0) * 100.0);
    }
    std::printf("floor: %.1f ms per byte (two 1 ms pauses); aim: within 10%%\n", kFloorMs);
    std::printf("two 1 ms pauses measured on this machine: %.3f ms\n",
                measuredPauseFloorMs(sleeper));
    return 0;
}
