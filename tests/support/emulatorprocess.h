#pragma once

#include <sys/types.h>

#include <QJsonObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvex::test {

// Runs korvex-emu for one test in a private temp folder. Construction points
// KORVEX_RUNTIME_DIR and KORVEX_REGISTRY of this process at files in that folder
// (the previous values come back at destruction), starts `$KORVEX_EMU run
// --scenario FILE` and waits until its sockets accept. The destructor stops the
// emulator with SIGTERM and removes the folder.
class EmulatorProcess {
public:
    // A scenario as JSON text; each controller is merged over the default controller,
    // and "{}" is the default world (both drivers, one USB controller).
    explicit EmulatorProcess(const std::string &scenarioJson = "{}");
    // A scenario file: a path, or the name of one in emulator/scenarios
    // ("demo.json") found through KORVEX_SOURCE_DIR.
    static std::unique_ptr<EmulatorProcess> fromFile(const std::string &scenarioFile);
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess &) = delete;
    EmulatorProcess &operator=(const EmulatorProcess &) = delete;

    // True once the sockets accept; error() says why not.
    bool isRunning() const { return pid_ > 0; }
    const std::string &error() const { return error_; }

    const std::string &folder() const { return folder_; }
    std::string runtimeDir() const;
    std::string registryPath() const;

    // The emulator's `state` object ({"controllers": [...], "drivers": {...}});
    // empty when it cannot be had.
    QJsonObject state() const;
    QJsonObject controllerState(int position) const;
    // What arrived, oldest first, one object per request.
    std::vector<QJsonObject> log() const;
    // The log's entries for one request name ("IOCTL_SET_CALIBRATION", "byte").
    std::vector<QJsonObject> requestsNamed(const char *name) const;
    bool clearLog() const;

    // Touch verbs; `controller` is the position in the scenario.
    bool touch(int controller, int x, int y, int holdMs = 0) const;
    bool press(int controller, int x, int y) const;
    bool move(int controller, int x, int y) const;
    bool release(int controller) const;
    // The same at a point of the virtual desktop, on a controller whose scenario
    // entry mounts it on a screen; the emulator turns it into the sensor's raw values.
    bool touchScreen(int controller, int x, int y, int holdMs = 0) const;
    bool pressScreen(int controller, int x, int y) const;
    bool moveScreen(int controller, int x, int y) const;
    bool unplug(int controller) const;
    bool plug(int controller) const;
    // What a re-scan of the device tree finds: controllers that restarted out of
    // their boot loader come back. How many did, or -1 when the call failed.
    int rescan() const;
    // Adds a controller (JSON merged over the default); returns its position.
    std::optional<int> plugNew(const std::string &controllerJson) const;

    // Stops and starts the emulator on the same folder and hive, as a reboot would.
    bool restart();
    bool stop();

private:
    struct UseFile {};
    EmulatorProcess(UseFile, const std::string &scenarioFile);
    void prepareFolder();
    bool start();
    std::optional<QJsonObject> call(QJsonObject request) const;
    bool pointVerb(const char *verb, int controller, int x, int y, bool screen,
                   int holdMs = 0) const;

    std::string folder_;
    std::string scenarioPath_;
    pid_t pid_ = -1;
    mutable std::string error_;
    std::optional<std::string> previousRuntimeDir_;
    std::optional<std::string> previousRegistry_;
};

}  // namespace korvex::test
