#pragma once

#include <QJsonObject>
#include <optional>
#include <string>

namespace korvex::platform {

enum class ControlFailure { None, Unreachable, NoAnswer, Refused };

// One call on the emulator's control socket: a JSON object {"verb": ..., arguments}
// out, {"ok": true|false, "error": text, results} back. The answer, or nullopt with
// the reason in `error` and what went wrong in `failure`.
std::optional<QJsonObject> callEmulatorControl(const std::string &socketPath,
                                               const QJsonObject &request, std::string &error,
                                               int timeoutMs = 30000,
                                               ControlFailure *failure = nullptr);

}  // namespace korvex::platform
