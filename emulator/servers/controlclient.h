#pragma once

#include <QJsonObject>
#include <optional>
#include <string>

namespace korvex::emu {

// The control socket `emu` carries one wire message per call each way: a JSON
// object {"verb": ..., arguments} and the answer {"ok": true|false, "error": text,
// results}. Verbs: state, clear_log, plug, unplug, press, move, release, touch; `log`
// answers with a stream of messages instead (requestlogstream.h).
class ControlClient {
public:
    explicit ControlClient(std::string socketPath) : socketPath_(std::move(socketPath)) {}

    // The answer, or nullopt with the reason in error when the emulator is not
    // reachable or says no.
    std::optional<QJsonObject> call(const QJsonObject &request, std::string &error,
                                    int timeoutMs = 30000) const;

private:
    std::string socketPath_;
};

}  // namespace korvex::emu
