#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>
#include <thread>

#include "platform/system/wire.h"
#include "servers/requestlogstream.h"
#include "servers/servers.h"
#include "world/world.h"

namespace korvex::emu {

namespace {

constexpr int kSendTimeoutMs = 30000;
// A held touch produces a report this often, as a controller streams while touched.
constexpr int kReportIntervalMs = 10;

QJsonObject failure(const std::string &error) {
    QJsonObject answer;
    answer["ok"] = false;
    answer["error"] = QString::fromStdString(error);
    return answer;
}

QJsonObject success() {
    QJsonObject answer;
    answer["ok"] = true;
    return answer;
}

QJsonObject result(bool done, const std::string &error) {
    return done ? success() : failure(error);
}

// A touch is given as raw values or as a desktop point the controller's screen covers.
bool touchPoint(World &world, const QJsonObject &request, int controller, int &x, int &y,
                std::string &error) {
    if (!request.contains("screen_x")) {
        x = request.value("x").toInt();
        y = request.value("y").toInt();
        return true;
    }
    const auto raw = world.rawOfScreenPoint(controller, request.value("screen_x").toDouble(),
                                            request.value("screen_y").toDouble(), error);
    if (raw) {
        x = raw->x;
        y = raw->y;
    }
    return raw.has_value();
}

QJsonObject touch(World &world, int controller, int x, int y, int holdMs) {
    std::string error;
    if (!world.press(controller, x, y, error)) {
        return failure(error);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(holdMs);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kReportIntervalMs));
        if (!world.move(controller, x, y, error)) {
            return failure(error);  // unplugged while held
        }
    }
    return result(world.release(controller, error), error);
}

QJsonObject handle(World &world, const QJsonObject &request) {
    const QString verb = request.value("verb").toString();
    const int controller = request.value("controller").toInt(-1);
    std::string error;
    int x = 0;
    int y = 0;
    const bool pointVerb = verb == "press" || verb == "move" || verb == "touch";
    if (pointVerb && !touchPoint(world, request, controller, x, y, error)) {
        return failure(error);
    }
    if (verb == "state") {
        QJsonObject answer = success();
        answer["state"] = world.state();
        return answer;
    }
    if (verb == "clear_log") {
        // "through": what a reader has printed; entries that came after stay.
        const auto through = static_cast<uint64_t>(request.value("through").toInteger(-1));
        world.withLog([through](RequestLog &log) { log.clear(through); });
        return success();
    }
    if (verb == "plug") {
        if (request.contains("entry")) {
            const auto position = world.plugNew(request.value("entry").toObject(), error);
            if (!position) {
                return failure(error);
            }
            QJsonObject answer = success();
            answer["controller"] = *position;
            return answer;
        }
        return result(world.plug(controller, error), error);
    }
    if (verb == "device_nodes") {
        QJsonObject answer = success();
        answer["nodes"] = world.deviceNodes();
        return answer;
    }
    if (verb == "remove_device_node") {
        const std::string instance = request.value("instance").toString().toStdString();
        return result(world.removeDeviceNode(instance, error), error);
    }
    if (verb == "rescan_device_nodes" || verb == "rescan") {
        QJsonObject answer = success();
        answer["found"] = world.rescanDeviceNodes();
        return answer;
    }
    if (verb == "unplug") {
        return result(world.unplug(controller, error), error);
    }
    if (verb == "press") {
        return result(world.press(controller, x, y, error), error);
    }
    if (verb == "move") {
        return result(world.move(controller, x, y, error), error);
    }
    if (verb == "release") {
        return result(world.release(controller, error), error);
    }
    if (verb == "touch") {
        return touch(world, controller, x, y, std::max(0, request.value("hold_ms").toInt()));
    }
    return failure("unknown verb \"" + verb.toStdString() + "\"");
}

}  // namespace

driver::UnixServer::Handler controlHandler(World &world) {
    return [&world](int connectionFd) {
        std::vector<uint8_t> message;
        if (!platform::receiveMessage(connectionFd, message, kSendTimeoutMs)) {
            return;
        }
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray(
            reinterpret_cast<const char *>(message.data()), static_cast<int>(message.size())));
        if (document.object().value("verb") == QLatin1String("log")) {
            sendRequestLog(world, connectionFd);
            return;
        }
        const QJsonObject answer = document.isObject() ? handle(world, document.object())
                                                       : failure("request is not a JSON object");
        const QByteArray text = QJsonDocument(answer).toJson(QJsonDocument::Compact);
        platform::sendMessage(connectionFd, std::vector<uint8_t>(text.begin(), text.end()),
                              kSendTimeoutMs);
    };
}

}  // namespace korvex::emu
