// refreshLists over 16 serial and 16 USB controllers: requests sent, wall time, and the
// processor time the calling thread spent meanwhile (what waiting for the answers costs).
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "model/qwdriverinterface.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/system/displays.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"
#include "support/emulatorprocess.h"

namespace {

constexpr int kControllersPerKind = 16;
constexpr int kRounds = 10;

// Builds the JSON by hand: indexes 0 to 15 become serial controllers, 16 to 31 USB ones, and a
// comma precedes each entry but the first.
std::string scenario() {
    std::string controllers;
    for (int index = 0; index < 2 * kControllersPerKind; ++index) {
        // The std::string around the separator is what makes the following + a string
        // concatenation; two plain character pointers cannot be added.
        controllers += std::string(controllers.empty() ? "" : ",") + "{\"kind\": \"" +
                       (index < kControllersPerKind ? "serial" : "usb") + "\"}";
    }
    return "{\"controllers\": [" + controllers + "]}";
}

}  // namespace

int main(int argc, char **argv) {
    korvex::bench::useThisBuildsEmulator();
    // Qt picks its platform while the application object is constructed, so this has to come
    // first. The final 0 keeps a platform the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    korvex::test::EmulatorProcess emulator(scenario());
    if (!emulator.isRunning()) {
        std::fprintf(stderr, "emulator did not start: %s\n", emulator.error().c_str());
        return 1;
    }
    // No configuration file anywhere: the enumeration does not depend on it.
    setenv("KORVEX_PROGRAM_FILES", emulator.folder().c_str(), 1);
    korvex::platform::RegistryHive hive(emulator.registryPath());
    korvex::platform::SocketDriverDevice driverDevice;
    std::unique_ptr<korvex::platform::Hid> hid = korvex::platform::createSystemHid();
    korvex::platform::QtDisplaySource displays;
    korvex::platform::SystemSleeper sleeper;
    // The services are locals declared before the model, so they are destroyed after it.
    korvex::model::QWDriverInterface deviceModel(
        korvex::model::PlatformServices{hive, driverDevice, *hid, displays, sleeper});
    // 32 here means that the whole scenario was enumerated; a smaller number makes the timings
    // below incomparable.
    std::printf("controllers listed: %d\n", deviceModel.controllerCount());

    std::vector<double> rounds;
    std::vector<double> processorShares;
    size_t requests = 0;
    uint64_t hiveOpens = 0;
    std::map<std::string, size_t> byChannel;
    for (int round = 0; round < kRounds; ++round) {
        // Emptied before the refresh so that the log read after round 0 holds that refresh's
        // requests and not those of the model's construction.
        emulator.clearLog();
        // The counter runs on over the life of the hive object, so one refresh's share is the
        // difference of two readings.
        const uint64_t opensBefore = hive.fileOpenCount();
        const double processorBefore = korvex::bench::threadProcessorMs();
        const auto start = std::chrono::steady_clock::now();
        deviceModel.refreshLists();
        const std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        rounds.push_back(elapsed.count());
        // Share of the wall time in which this thread was computing: 3 ms of processor time in a
        // 12 ms refresh is 25%. A low share means it mostly slept while waiting.
        processorShares.push_back(100.0 * (korvex::bench::threadProcessorMs() - processorBefore) /
                                  elapsed.count());
        // Request and hive counts come from the first round alone and are printed as the figures
        // per refresh. Reading the log happens after both clocks were read, so it costs the
        // measurement nothing.
        if (round == 0) {
            hiveOpens = hive.fileOpenCount() - opensBefore;
            const std::vector<QJsonObject> log = emulator.log();
            requests = log.size();
            for (const QJsonObject &entry : log) {
                // A channel seen for the first time starts at 0, and the map's ordering prints the
                // channels sorted by name.
                ++byChannel[entry.value("channel").toString().toStdString()];
            }
        }
    }
    const korvex::bench::Spread wall = korvex::bench::spreadOf(rounds);
    const korvex::bench::Spread busy = korvex::bench::spreadOf(processorShares);
    std::printf("requests per refresh: %zu", requests);
    for (const auto &[channel, count] : byChannel) {
        std::printf("  %s %zu", channel.c_str(), count);
    }
    std::printf("\nhive file opens per refresh: %llu\n",
                static_cast<unsigned long long>(hiveOpens));
    std::printf("refreshLists over %d rounds: best %.1f ms, median %.1f ms, worst %.1f ms\n",
                kRounds, wall.minimum, wall.median, wall.maximum);
    std::printf("processor busy meanwhile: median %.0f %% (%.0f to %.0f %%)\n", busy.median,
                busy.minimum, busy.maximum);
    // The aim is only printed: a slower result still exits with 0.
    std::printf("aim: below 20 ms\n");
    return 0;
}
