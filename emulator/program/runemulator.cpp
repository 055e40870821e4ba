#include "program/runemulator.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/hive/registry.h"
#include "platform/system/paths.h"
#include "servers/kernelhid.h"
#include "servers/servers.h"
#include "servers/xpointer.h"
#include "setup/scenario.h"
#include "world/world.h"

namespace korvex::emu {

int runEmulator(const RunOptions &options) {
    std::string error;
    auto scenario = loadScenarioFile(options.scenarioPath, error);
    if (!scenario) {
        std::fprintf(stderr, "korvex-emu: %s\n", error.c_str());
        return 2;
    }
    // Checked first, so that a machine without kernel HID devices fails before anything
    // is written or served.
    if (options.kernelHid && !systemUhidOpener()(error).valid()) {
        std::fprintf(stderr, "korvex-emu: %s\n", error.c_str());
        return 1;
    }
    if (options.noDriver) {
        scenario->usb.present = false;
        scenario->usb.servedElsewhere = true;
    }
    std::error_code ignored;
    std::filesystem::create_directories(platform::runtimeDir(), ignored);

    // Block the stop signals before any thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const platform::RegistryHive hive(platform::registryHivePath());
    World world(std::move(*scenario), hive);
    world.writeHiveEntries();

    // Before the sockets: an emulator that cannot have the pointer never looks ready.
    std::unique_ptr<XPointer> pointer;
    if (options.pointerInput || options.pointerOutput) {
        pointer = options.pointerInput ? XPointer::startInput(world, error)
                                       : XPointer::startOutput(world, error);
        if (!pointer) {
            std::fprintf(stderr, "korvex-emu: %s\n", error.c_str());
            world.stop();
            return 1;
        }
    }

    std::unique_ptr<KernelHidDevices> kernelHid;
    if (options.kernelHid) {
        kernelHid = std::make_unique<KernelHidDevices>(world, systemUhidOpener());
        if (!kernelHid->start(error)) {
            std::fprintf(stderr, "korvex-emu: %s\n", error.c_str());
            world.stop();
            return 1;
        }
    }

    std::vector<std::unique_ptr<driver::UnixServer>> servers;
    if (world.usbDriverPresent()) {
        servers.push_back(std::make_unique<driver::UnixServer>(platform::driverSocketPath(),
                                                               driverDeviceHandler(world)));
    }
    servers.push_back(
        std::make_unique<driver::UnixServer>(platform::hidHubSocketPath(), hidHubHandler(world)));
    // The control socket comes last: once it accepts, everything else does.
    servers.push_back(std::make_unique<driver::UnixServer>(platform::emulatorControlSocketPath(),
                                                           controlHandler(world)));
    for (const auto &server : servers) {
        if (!server->start(error)) {
            std::fprintf(stderr, "korvex-emu: %s\n", error.c_str());
            world.stop();
            return 1;
        }
    }
    int received = 0;
    sigwait(&stopSignals, &received);
    pointer.reset();
    kernelHid.reset();
    world.stop();
    for (auto server = servers.rbegin(); server != servers.rend(); ++server) {
        (*server)->stop();
    }
    return 0;
}

}  // namespace korvex::emu
