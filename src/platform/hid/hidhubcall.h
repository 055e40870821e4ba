#pragma once

#include <cstdint>
#include <vector>

#include "platform/hid/hidhubreply.h"

namespace korvex::platform::hub {

// One round trip on a connected hub socket: the request body out, the reply body
// back, both within timeoutMs (-1: no limit). A time-out gives a Broken reply: the
// late answer may still arrive and would be taken for the next call's.
Reply call(int connectionFd, const std::vector<uint8_t> &request, int timeoutMs);

}  // namespace korvex::platform::hub
