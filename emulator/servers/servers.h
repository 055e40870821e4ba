#pragma once

#include "driver/unixserver.h"

namespace korvex::emu {

class World;

// The USB driver's device: u32 code, u32 n, n bytes in; u32 status, u32 m, m bytes out.
driver::UnixServer::Handler driverDeviceHandler(World &world);
// The HID hub (platform/hid/hubprotocol.h).
driver::UnixServer::Handler hidHubHandler(World &world);
// The control socket of the command-line verbs (controlprotocol.h).
driver::UnixServer::Handler controlHandler(World &world);

}  // namespace korvex::emu
