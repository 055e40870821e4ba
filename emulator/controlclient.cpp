/*
 * Sends one JSON request to the emulator over a Unix socket and turns the answer into either a
 * JSON object or an error text, with a new connection for each call.
 */
#include "controlclient.h"

#include <unistd.h>

#include <QJsonDocument>

#include "platform/wire.h"

namespace korvex::emu {

// On failure the result is empty and `error` says why; on success `error` is left untouched.
// Sending and receiving are each given the full timeoutMs, so a call can outlast it.
std::optional<QJsonObject> ControlClient::call(const QJsonObject &request, std::string &error,
                                               int timeoutMs) const {
    const int socketFd = platform::connectUnixSocket(socketPath_);
    if (socketFd < 0) {
        error = "no emulator is listening on " + socketPath_;
        return std::nullopt;
    }
    const QByteArray text = QJsonDocument(request).toJson(QJsonDocument::Compact);
    std::vector<uint8_t> message(text.begin(), text.end());
    std::vector<uint8_t> answer;
    const bool exchanged = platform::sendMessage(socketFd, message, timeoutMs) &&
                           platform::receiveMessage(socketFd, answer, timeoutMs, 256 << 20);
    ::close(socketFd);
    if (!exchanged) {
        error = "the emulator did not answer";
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(reinterpret_cast<const char *>(answer.data()), static_cast<int>(answer.size())));
    if (!document.isObject()) {
        error = "the emulator's answer is not a JSON object";
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // A missing or non-boolean "ok" reads as false, so it counts as a refusal; without an "error"
    // string the text is then empty.
    if (!object.value("ok").toBool()) {
        error = object.value("error").toString().toStdString();
        return std::nullopt;
    }
    return object;
}

}  // namespace korvex::emu
