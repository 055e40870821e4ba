// The USB driver's device, served from the world.
#include "driver/driverserver.h"
#include "servers/servers.h"
#include "world/world.h"

namespace korvex::emu {

driver::UnixServer::Handler driverDeviceHandler(World &world) {
    return driver::driverDeviceHandler([&world](uint32_t code, std::vector<uint8_t> buffer) {
        return world.driverRequest(ControllerKind::Usb, code, std::move(buffer));
    });
}

}  // namespace korvex::emu
