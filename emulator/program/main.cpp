#include <QJsonDocument>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/paths.h"
#include "program/runemulator.h"
#include "servers/controlclient.h"
#include "servers/requestlogstream.h"

namespace {

using korvex::emu::ControlClient;

int usage() {
    std::fprintf(stderr,
                 "usage: korvex-emu run --scenario FILE [--pointer | --pointer-output]\n"
                 "                      [--uhid [--no-driver]]\n"
                 "       korvex-emu state\n"
                 "       korvex-emu log [--clear]\n"
                 "       korvex-emu plug --controller N | --json CONTROLLER\n"
                 "       korvex-emu unplug --controller N\n"
                 "       korvex-emu rescan\n"
                 "       korvex-emu touch --controller N (--raw X Y | --screen X Y) [--hold MS]\n"
                 "       korvex-emu press|move --controller N (--raw X Y | --screen X Y)\n"
                 "       korvex-emu release --controller N\n");
    return 2;
}

bool parseInt(const char *text, int &value) {
    char *end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number < -0x7FFFFFFFL || number > 0x7FFFFFFFL) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// Options after the verb, turned into the control request's fields.
bool parseOptions(int argc, char **argv, QJsonObject &request) {
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        int value = 0;
        if (option == "--controller" && i + 1 < argc && parseInt(argv[i + 1], value)) {
            request["controller"] = value;
            ++i;
        } else if (option == "--hold" && i + 1 < argc && parseInt(argv[i + 1], value)) {
            request["hold_ms"] = value;
            ++i;
        } else if ((option == "--raw" || option == "--screen") && i + 2 < argc) {
            int x = 0;
            int y = 0;
            if (!parseInt(argv[i + 1], x) || !parseInt(argv[i + 2], y)) {
                return false;
            }
            const bool screen = option == "--screen";
            request[screen ? "screen_x" : "x"] = x;
            request[screen ? "screen_y" : "y"] = y;
            i += 2;
        } else if (option == "--json" && i + 1 < argc) {
            const QJsonDocument entry = QJsonDocument::fromJson(argv[i + 1]);
            if (!entry.isObject()) {
                return false;
            }
            request["entry"] = entry.object();
            ++i;
        } else if (option == "--clear") {
            request["clear"] = true;
        } else {
            return false;
        }
    }
    return true;
}

int control(QJsonObject request) {
    const QString verb = request.value("verb").toString();
    if (verb == "log") {
        return korvex::emu::printRequestLog(korvex::platform::emulatorControlSocketPath(),
                                            request.value("clear").toBool());
    }
    const ControlClient client(korvex::platform::emulatorControlSocketPath());
    std::string error;
    const auto answer = client.call(request, error);
    if (!answer) {
        std::fprintf(stderr, "korvex-emu: %s\n", error.c_str());
        return 1;
    }
    if (verb == "state") {
        std::printf("%s\n", QJsonDocument(answer->value("state").toObject())
                                .toJson(QJsonDocument::Indented)
                                .constData());
    } else if (verb == "rescan") {
        std::printf("%d\n", answer->value("found").toInt());
    } else if (answer->contains("controller")) {
        std::printf("%d\n", answer->value("controller").toInt());
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string verb = argv[1];
    if (verb == "run") {
        korvex::emu::RunOptions options;
        for (int i = 2; i < argc; ++i) {
            if (std::strcmp(argv[i], "--scenario") == 0 && i + 1 < argc) {
                options.scenarioPath = argv[++i];
            } else if (std::strcmp(argv[i], "--pointer") == 0) {
                options.pointerInput = true;
            } else if (std::strcmp(argv[i], "--pointer-output") == 0) {
                options.pointerOutput = true;
            } else if (std::strcmp(argv[i], "--uhid") == 0) {
                options.kernelHid = true;
            } else if (std::strcmp(argv[i], "--no-driver") == 0) {
                options.noDriver = true;
            } else {
                return usage();
            }
        }
        // Without kernel devices the emulated driver is the only one the controllers have.
        if (options.scenarioPath.empty() || (options.pointerInput && options.pointerOutput) ||
            (options.noDriver && !options.kernelHid)) {
            return usage();
        }
        return korvex::emu::runEmulator(options);
    }
    static const char *const verbs[] = {"state", "log",   "plug", "unplug", "rescan",
                                        "touch", "press", "move", "release"};
    bool known = false;
    for (const char *name : verbs) {
        known = known || verb == name;
    }
    QJsonObject request;
    request["verb"] = QString::fromStdString(verb);
    if (!known || !parseOptions(argc, argv, request)) {
        return usage();
    }
    return control(request);
}
