/*
 * Sends one JSON request to the emulator over a Unix socket and returns the JSON object it answers
 * with. Each call makes its own connection, and a failure at any step returns nothing, with a
 * message in error and its kind in failure if the caller asked for it.
 */
#include "platform/system/emulatorcontrol.h"

#include <QJsonDocument>

#include "platform/system/uniquefd.h"
#include "platform/system/wire.h"

namespace korvex::platform {

namespace {

// A state answer of a large scenario runs to megabytes.
constexpr size_t kLargestAnswer = 256 << 20;

}  // namespace

std::optional<QJsonObject> callEmulatorControl(const std::string &socketPath,
                                               const QJsonObject &request, std::string &error,
                                               int timeoutMs, ControlFailure *failure) {
    ControlFailure ignored = ControlFailure::None;
    // Bound to a local when the caller passes null, so that the paths below can set the reason
    // without a check.
    ControlFailure &reason = failure != nullptr ? *failure : ignored;
    const UniqueFd socket(connectUnixSocket(socketPath));
    if (!socket.valid()) {
        reason = ControlFailure::Unreachable;
        error = "no emulator is listening on " + socketPath;
        return std::nullopt;
    }
    const QByteArray text = QJsonDocument(request).toJson(QJsonDocument::Compact);
    std::vector<uint8_t> answer;
    // Sending and receiving are each given the full timeoutMs, not a share of it.
    if (!sendMessage(socket.get(), std::vector<uint8_t>(text.begin(), text.end()), timeoutMs) ||
        !receiveMessage(socket.get(), answer, timeoutMs, kLargestAnswer)) {
        reason = ControlFailure::NoAnswer;
        error = "the emulator did not answer";
        return std::nullopt;
    }
    // kLargestAnswer is 268435456 bytes, which fits an int, so the cast of the size holds as long
    // as the answer keeps to that limit.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(reinterpret_cast<const char *>(answer.data()), static_cast<int>(answer.size())));
    if (!document.isObject()) {
        reason = ControlFailure::NoAnswer;
        error = "the emulator's answer is not a JSON object";
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // A missing "ok", or one that is not a boolean, reads as false and counts as a refusal;
    // without an "error" text the message is then empty.
    if (!object.value("ok").toBool()) {
        reason = ControlFailure::Refused;
        error = object.value("error").toString().toStdString();
        return std::nullopt;
    }
    reason = ControlFailure::None;
    return object;
}

}  // namespace korvex::platform
