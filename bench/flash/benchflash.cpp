// Firmware update speed over the emulator's boot loaders: the report procedure
// with the 32 KiB sample image, and the byte procedure with a 4 KiB update over a
// USB controller's HID interface and over the serial tunnel, each against the
// floor its mandated pauses set.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "emulatedlink.h"
#include "flashfilewriter.h"
#include "script/flashprocedures.h"
#include "support/linkflashtransport.h"
#include "support/temporaryfolder.h"

namespace {

using korvex::test::LinkFlashTransport;

constexpr int kRounds = 5;
constexpr int kByteRounds = 3;
constexpr size_t kByteUpdateSize = 4096;
// Per frame: a pair start and 67 frame bytes at two 1 ms pauses each over HID,
// then the 10 ms pause after the frame; the tunnel adds no pause of its own.
constexpr double kHidFrameFloorMs = 68 * 2.0 + 10.0;
constexpr double kTunnelFrameFloorMs = 10.0;

template <typename Run>
double medianMs(int rounds, Run run) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (!run()) {
            std::fprintf(stderr, "flash run failed\n");
            std::exit(1);
        }
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        times.push_back(elapsed.count());
    }
    return korvex::bench::median(times);
}

// An update of the first bytes of the application area with the identity of its
// version at the end, so the controller runs it after each round.
std::string byteUpdateFile(const std::string &folder, uint8_t version) {
    korvex::tools::FirmwareImage image;
    image.bytes.assign(0x8000, 0xFF);
    for (size_t index = 0; index < kByteUpdateSize - 64; ++index) {
        image.bytes[index] = static_cast<uint8_t>(index * 31 + 7);
    }
    image.bytes[0x7FFD] = 'K';
    image.bytes[0x7FFE] = 'V';
    image.bytes[0x7FFF] = version;
    image.version = version;
    std::string error;
    const std::string path = folder + "/update.txt";
    std::ofstream(path) << *korvex::tools::byteFlashFile(image, {}, error);
    return path;
}

// What one pause really takes here: a sleep overshoots by the timer slack and the
// scheduler's wake-up latency, which a loaded machine makes larger.
double measuredPauseMs(korvex::platform::Sleeper &sleeper, unsigned milliseconds, int pauses) {
    const auto start = std::chrono::steady_clock::now();
    for (int pause = 0; pause < pauses; ++pause) {
        sleeper.sleepMs(milliseconds);
    }
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / pauses;
}

void printRow(const char *what, double blocks, double medianMs, double floorMs) {
    const double floorText = floorMs > 0 ? (medianMs / floorMs - 1.0) * 100.0 : 0.0;
    std::printf("%-34s %8.0f %10.1f %12.1f %9.3f  ", what, blocks, medianMs,
                blocks * 1000.0 / medianMs, medianMs / blocks);
    if (floorMs > 0) {
        std::printf("%7.3f %+8.1f%%\n", floorMs / blocks, floorText);
    } else {
        std::printf("%7s %9s\n", "none", "-");
    }
}

}  // namespace

int main() {
    korvex::bench::EmulatedLink emulated(
        R"({"controllers":[{"kind":"usb","firmware":{"version":22}},)"
        R"({"kind":"serial","firmware":{"version":22}}]})");
    if (!emulated.ready()) {
        return 1;
    }
    korvex::link::ControllerLink &link = emulated.link();
    korvex::platform::Sleeper &sleeper = emulated.sleeper();
    std::ostringstream quiet;
    const korvex::script::FlashConsole console{quiet, quiet, 0};
    korvex::test::TemporaryFolder folder;
    const std::string update = byteUpdateFile(folder.path(), 22);
    LinkFlashTransport hidBytes(link, sleeper, LinkFlashTransport::BytePath::Hid);
    LinkFlashTransport tunnelBytes(link, sleeper, LinkFlashTransport::BytePath::Tunnel);
    const double frames = static_cast<double>(kByteUpdateSize / 64);
    const double hidMs = medianMs(kByteRounds, [&] {
        return korvex::script::flashFileByBytes(update, hidBytes, console) == 0;
    });
    const double tunnelMs = medianMs(kByteRounds, [&] {
        return korvex::script::flashFileByBytes(update, tunnelBytes, console) == 0;
    });

    uint8_t enterFlash[65] = {0x00, 0x55, 0x02, 0xEF, 0x01};
    uint8_t reply[65] = {};
    size_t capacity = sizeof reply;
    link.hidExchange(enterFlash, sizeof enterFlash, reply, capacity);
    const std::string reports = std::string(std::getenv("KORVEX_SOURCE_DIR")) +
                                "/emulator/firmware/korvex-firmware-22.reports.txt";
    const double reportMs = medianMs(kRounds, [&] {
        return korvex::script::flashFileByReports(reports, hidBytes, console) == 0;
    });

    std::printf("firmware flash over the emulator's boot loaders (median of %d / %d runs)\n",
                kRounds, kByteRounds);
    std::printf("%-34s %8s %10s %12s %9s  %7s %9s\n", "procedure", "blocks", "total ms", "blocks/s",
                "ms/block", "floor", "over");
    printRow("reports, 32 KiB image", 1024, reportMs, 0);
    printRow("bytes over HID, 4 KiB update", 2 * frames, hidMs, frames * kHidFrameFloorMs);
    printRow("bytes over the tunnel, 4 KiB", 2 * frames, tunnelMs, frames * kTunnelFrameFloorMs);
    std::printf("a 32 KiB image by bytes over HID at this pace: %.1f s (floor %.1f s)\n",
                hidMs / frames * 512 / 1000.0, 512 * kHidFrameFloorMs / 1000.0);
    const double shortPause = measuredPauseMs(sleeper, 1, 200);
    const double framePause = measuredPauseMs(sleeper, 10, 20);
    const double measuredFloor = (68 * 2 * shortPause + framePause) / 2;
    std::printf(
        "pauses measured here: 1 ms takes %.3f ms, 10 ms takes %.3f ms; the HID floor "
        "from them: %.3f ms per block (%+.1f%%)\n",
        shortPause, framePause, measuredFloor,
        (hidMs / (2 * frames) / measuredFloor - 1.0) * 100.0);
    return 0;
}
