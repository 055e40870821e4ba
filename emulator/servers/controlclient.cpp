#include "servers/controlclient.h"

#include "platform/system/emulatorcontrol.h"

namespace korvex::emu {

std::optional<QJsonObject> ControlClient::call(const QJsonObject &request, std::string &error,
                                               int timeoutMs) const {
    return platform::callEmulatorControl(socketPath_, request, error, timeoutMs);
}

}  // namespace korvex::emu
