#pragma once

namespace korvex::platform {

// Restarts the machine through the service manager ("systemctl reboot"), which
// asks for the right to do so; a refusal is reported on standard error.
void restartSystem();

}  // namespace korvex::platform
