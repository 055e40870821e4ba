/*
 * Starts an emulator child process on a private temp folder, talks to it over its control socket
 * and tears it down again. Both constructors call prepareFolder() before start(), because the
 * child takes its folder and registry from environment variables that must already be set when it
 * is spawned. Later queries and verbs go through call() or the request log reader on the same
 * socket path. Failures don't throw: they leave text in error_, and callers see an empty or false
 * result. stop() and start() can be repeated on one object, since the folder lasts until
 * destruction.
 */
#include "emulatorprocess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/system/wire.h"
#include "servers/controlclient.h"
#include "servers/requestlogstream.h"

// POSIX leaves it to the program to declare this; it is handed to posix_spawn so that the child
// sees the variables set in prepareFolder().
extern char **environ;

namespace korvex::test {

namespace {

// Copies the value, since a later setenv may invalidate the pointer from getenv. An unset variable
// gives nullopt, while one set to nothing gives an empty string.
std::optional<std::string> environment(const char *name) {
    const char *value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Keeps unset apart from empty: a variable that did not exist before is removed again rather than
// left behind with an empty value.
void restoreEnvironment(const char *name, const std::optional<std::string> &value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

// Probes by connecting and closing at once without sending a request, so the socket file merely
// existing is not enough to count as ready.
bool accepts(const std::string &socketPath) {
    const int socketFd = platform::connectUnixSocket(socketPath);
    if (socketFd < 0) {
        return false;
    }
    ::close(socketFd);
    return true;
}

// Generous: sanitizer builds on a loaded machine start slowly.
constexpr auto kStartLimit = std::chrono::seconds(20);
// Past this, stop() turns to SIGKILL and reports failure.
constexpr auto kStopLimit = std::chrono::seconds(10);

}  // namespace

EmulatorProcess::EmulatorProcess(const std::string &scenarioJson) {
    prepareFolder();
    scenarioPath_ = folder_ + "/scenario.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // start() spawns the process that reads the file.
    std::ofstream(scenarioPath_) << scenarioJson;
    start();
}

EmulatorProcess::EmulatorProcess(UseFile, const std::string &scenarioFile) {
    prepareFolder();
    scenarioPath_ = scenarioFile;
    // An existing path wins. Otherwise "demo.json" becomes
    // $KORVEX_SOURCE_DIR/emulator/scenarios/demo.json; without that variable the name is passed on
    // unchanged.
    if (!std::filesystem::exists(scenarioPath_)) {
        const auto source = environment("KORVEX_SOURCE_DIR");
        if (source) {
            scenarioPath_ = *source + "/emulator/scenarios/" + scenarioFile;
        }
    }
    start();
}

std::unique_ptr<EmulatorProcess> EmulatorProcess::fromFile(const std::string &scenarioFile) {
    // The constructor is private, so make_unique could not reach it. The pointer is set even when
    // the start failed; isRunning() tells the two apart.
    return std::unique_ptr<EmulatorProcess>(new EmulatorProcess(UseFile{}, scenarioFile));
}

EmulatorProcess::~EmulatorProcess() {
    // The emulator has to be gone before its folder is removed under it.
    stop();
    restoreEnvironment("KORVEX_RUNTIME_DIR", previousRuntimeDir_);
    restoreEnvironment("KORVEX_REGISTRY", previousRegistry_);
    if (!folder_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

void EmulatorProcess::prepareFolder() {
    const std::string base = environment("TMPDIR").value_or("/tmp");
    std::string pattern = base + "/korvex-emu-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs the writable buffer. folder_ is
    // assigned only after success, and an empty folder_ is how start() knows that there is nothing
    // to run in.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error_ = "cannot create a temp folder under " + base;
        return;
    }
    folder_ = pattern;
    previousRuntimeDir_ = environment("KORVEX_RUNTIME_DIR");
    previousRegistry_ = environment("KORVEX_REGISTRY");
    ::setenv("KORVEX_RUNTIME_DIR", runtimeDir().c_str(), 1);
    ::setenv("KORVEX_REGISTRY", registryPath().c_str(), 1);
}

std::string EmulatorProcess::runtimeDir() const {
    return folder_ + "/run";
}
std::string EmulatorProcess::registryPath() const {
    return folder_ + "/registry.reg";
}

// Spawns the emulator and polls every 10 ms until the control socket accepts, the child exits or
// the limit passes. pid_ is set only on success, so the failing paths must reap the child
// themselves and isRunning() stays false after them.
bool EmulatorProcess::start() {
    if (folder_.empty()) {
        return false;
    }
    const auto program = environment("KORVEX_EMU");
    if (!program) {
        error_ = "KORVEX_EMU is not set";
        return false;
    }
    std::vector<std::string> arguments = {*program, "run", "--scenario", scenarioPath_};
    // These pointers lead into the strings of arguments, which must stay alive and unchanged until
    // the spawn. The list has to end in a null pointer.
    std::vector<char *> argv;
    for (std::string &argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (::posix_spawn(&child, program->c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        error_ = "cannot start " + *program;
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. When it returns the child's id, the child is
        // already reaped, so no kill or further wait may follow.
        if (::waitpid(child, &status, WNOHANG) == child) {
            error_ =
                "korvex-emu exited before its sockets accepted (scenario " + scenarioPath_ + ")";
            return false;
        }
        // The control socket opens last.
        if (accepts(runtimeDir() + "/emu")) {
            pid_ = child;
            error_.clear();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    error_ = "korvex-emu did not open its sockets in time";
    return false;
}

// Asks with SIGTERM, polls for the exit and kills the process if it outstays the limit. True means
// that it ended by itself with status 0; an emulator that was not running, crashed, returned
// another status or had to be killed gives false.
bool EmulatorProcess::stop() {
    if (pid_ <= 0) {
        return false;
    }
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
    int status = 0;
    bool exited = false;
    while (!exited && std::chrono::steady_clock::now() < deadline) {
        exited = ::waitpid(pid_, &status, WNOHANG) == pid_;
        if (!exited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (!exited) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        error_ = "korvex-emu did not stop on SIGTERM";
    }
    // The child is reaped by now and the system may reuse its id. Clearing it keeps a second
    // stop(), such as the destructor's, from signalling a stranger.
    pid_ = -1;
    return exited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool EmulatorProcess::restart() {
    // The result is dropped on purpose: a bad exit does not prevent the new start, and a
    // successful start() clears error_.
    stop();
    return start();
}

// Uses a new client for each request. On failure the reason goes into error_, which is mutable so
// that const queries can record it; a success leaves an older error in place.
std::optional<QJsonObject> EmulatorProcess::call(QJsonObject request) const {
    const emu::ControlClient client(runtimeDir() + "/emu");
    std::string error;
    auto answer = client.call(request, error);
    if (!answer) {
        error_ = error;
    }
    return answer;
}

QJsonObject EmulatorProcess::state() const {
    const auto answer = call(QJsonObject{{"verb", "state"}});
    return answer ? answer->value("state").toObject() : QJsonObject();
}

QJsonObject EmulatorProcess::controllerState(int position) const {
    // Qt gives an undefined value for a missing key or a position out of range, so each such case
    // ends as an empty object.
    return state().value("controllers").toArray().at(position).toObject();
}

std::vector<QJsonObject> EmulatorProcess::log() const {
    std::vector<QJsonObject> entries;
    std::string error;
    const auto reading = emu::readRequestLog(
        runtimeDir() + "/emu",
        [&entries](const std::string &lines) {
            // Each line holds one JSON object. Text that ends in a newline yields an empty last
            // piece, which would otherwise become an empty entry.
            for (const QByteArray &line : QByteArray::fromStdString(lines).split('\n')) {
                if (!line.isEmpty()) {
                    entries.push_back(QJsonDocument::fromJson(line).object());
                }
            }
        },
        error);
    if (!reading) {
        error_ = error;
    }
    return entries;
}

std::vector<QJsonObject> EmulatorProcess::requestsNamed(const char *name) const {
    std::vector<QJsonObject> found;
    for (const QJsonObject &entry : log()) {
        if (entry.value("request").toString() == QLatin1String(name)) {
            found.push_back(entry);
        }
    }
    return found;
}

bool EmulatorProcess::clearLog() const {
    return call(QJsonObject{{"verb", "clear_log"}}).has_value();
}

// Builds the request shared by the six touch and screen verbs. With screen set, "touch" at 100, 50
// on controller 0 sends screen_x 100 and screen_y 50 in place of x and y; hold_ms is sent for each
// verb, as 0 unless given.
bool EmulatorProcess::pointVerb(const char *verb, int controller, int x, int y, bool screen,
                                int holdMs) const {
    QJsonObject request{{"verb", verb}, {"controller", controller}, {"hold_ms", holdMs}};
    request[screen ? "screen_x" : "x"] = x;
    request[screen ? "screen_y" : "y"] = y;
    return call(request).has_value();
}

bool EmulatorProcess::touch(int controller, int x, int y, int holdMs) const {
    return pointVerb("touch", controller, x, y, false, holdMs);
}

bool EmulatorProcess::press(int controller, int x, int y) const {
    return pointVerb("press", controller, x, y, false);
}

bool EmulatorProcess::move(int controller, int x, int y) const {
    return pointVerb("move", controller, x, y, false);
}

bool EmulatorProcess::touchScreen(int controller, int x, int y, int holdMs) const {
    return pointVerb("touch", controller, x, y, true, holdMs);
}

bool EmulatorProcess::pressScreen(int controller, int x, int y) const {
    return pointVerb("press", controller, x, y, true);
}

bool EmulatorProcess::moveScreen(int controller, int x, int y) const {
    return pointVerb("move", controller, x, y, true);
}

bool EmulatorProcess::release(int controller) const {
    return call(QJsonObject{{"verb", "release"}, {"controller", controller}}).has_value();
}

bool EmulatorProcess::unplug(int controller) const {
    return call(QJsonObject{{"verb", "unplug"}, {"controller", controller}}).has_value();
}

bool EmulatorProcess::plug(int controller) const {
    return call(QJsonObject{{"verb", "plug"}, {"controller", controller}}).has_value();
}

int EmulatorProcess::rescan() const {
    const auto answer = call(QJsonObject{{"verb", "rescan"}});
    // -1 keeps a failed call apart from a re-scan that found 0 controllers.
    return answer ? answer->value("found").toInt() : -1;
}

std::optional<int> EmulatorProcess::plugNew(const std::string &controllerJson) const {
    // Text that does not parse to an object ends up as an empty entry.
    const QJsonDocument entry = QJsonDocument::fromJson(QByteArray::fromStdString(controllerJson));
    const auto answer = call(QJsonObject{{"verb", "plug"}, {"entry", entry.object()}});
    if (!answer) {
        return std::nullopt;
    }
    return answer->value("controller").toInt();
}

}  // namespace korvex::test
