#include "servers/requestlogstream.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <vector>

#include "platform/system/uniquefd.h"
#include "platform/system/wire.h"
#include "servers/controlclient.h"
#include "world/world.h"

namespace korvex::emu {

namespace {

constexpr int kStepTimeoutMs = 30000;
// Text per chunk: the world's lock is held only while one chunk is formatted, and a chunk
// with its last line (a 64 KiB driver request in hex runs to 256 KiB) stays well below the
// largest message a reader takes.
constexpr size_t kChunkBytes = 256 << 10;

bool sendText(int connectionFd, const std::string &text) {
    return platform::sendMessage(connectionFd, std::vector<uint8_t>(text.begin(), text.end()),
                                 kStepTimeoutMs);
}

}  // namespace

void sendRequestLog(World &world, int connectionFd) {
    const uint64_t lastSeq = world.withLog([](RequestLog &log) { return log.newestSeq(); });
    uint64_t sentSeq = 0;
    std::string chunk;
    for (;;) {
        chunk.clear();
        const uint64_t chunkSeq = world.withLog(
            [&](RequestLog &log) { return log.appendLines(sentSeq, lastSeq, kChunkBytes, chunk); });
        if (chunk.empty()) {
            break;
        }
        sentSeq = chunkSeq;
        if (!sendText(connectionFd, chunk)) {
            return;
        }
    }
    const uint64_t dropped = world.withLog([](RequestLog &log) { return log.dropped(); });
    QJsonObject end;
    end["ok"] = true;
    end["last"] = static_cast<qint64>(sentSeq);
    end["dropped"] = static_cast<qint64>(dropped);
    const QByteArray text = QJsonDocument(end).toJson(QJsonDocument::Compact);
    if (sendText(connectionFd, {})) {
        sendText(connectionFd, text.toStdString());
    }
}

std::optional<LogReading> readRequestLog(const std::string &socketPath,
                                         const std::function<void(const std::string &)> &sink,
                                         std::string &error) {
    const platform::UniqueFd socket(platform::connectUnixSocket(socketPath));
    if (!socket.valid()) {
        error = "no emulator is listening on " + socketPath;
        return std::nullopt;
    }
    const QByteArray request =
        QJsonDocument(QJsonObject{{"verb", "log"}}).toJson(QJsonDocument::Compact);
    if (!platform::sendMessage(socket.get(), std::vector<uint8_t>(request.begin(), request.end()),
                               kStepTimeoutMs)) {
        error = "the emulator did not take the request";
        return std::nullopt;
    }
    std::vector<uint8_t> message;
    for (;;) {
        if (!platform::receiveMessage(socket.get(), message, kStepTimeoutMs)) {
            error = "the emulator broke off the log";
            return std::nullopt;
        }
        if (message.empty()) {
            break;
        }
        sink(std::string(message.begin(), message.end()));
    }
    if (!platform::receiveMessage(socket.get(), message, kStepTimeoutMs)) {
        error = "the emulator broke off the log";
        return std::nullopt;
    }
    const QJsonObject end =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(message.data()),
                                           static_cast<int>(message.size())))
            .object();
    if (!end.value("ok").toBool()) {
        error = "the emulator's log ended without its summary";
        return std::nullopt;
    }
    LogReading reading;
    reading.lastSeq = static_cast<uint64_t>(end.value("last").toInteger());
    reading.dropped = static_cast<uint64_t>(end.value("dropped").toInteger());
    return reading;
}

int printRequestLog(const std::string &socketPath, bool clearAfterwards) {
    std::string error;
    const auto reading = readRequestLog(
        socketPath,
        [](const std::string &lines) { std::fwrite(lines.data(), 1, lines.size(), stdout); },
        error);
    std::fflush(stdout);
    if (!reading) {
        std::fprintf(stderr, "korvex-emu: %s\n", error.c_str());
        return 1;
    }
    if (reading->dropped > 0) {
        std::fprintf(stderr,
                     "korvex-emu: %llu older entries were dropped (the log keeps the newest "
                     "that fit in %zu MiB)\n",
                     static_cast<unsigned long long>(reading->dropped),
                     RequestLog::kCapacityBytes >> 20);
    }
    if (clearAfterwards) {
        QJsonObject clear{{"verb", "clear_log"},
                          {"through", static_cast<qint64>(reading->lastSeq)}};
        if (!ControlClient(socketPath).call(clear, error)) {
            std::fprintf(stderr, "korvex-emu: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace korvex::emu
