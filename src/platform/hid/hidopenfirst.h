#pragma once

#include <cstdint>
#include <memory>

#include "platform/hid/hid.h"

namespace korvex::platform {

// Opens the first device that hid.enumerate() lists for these IDs; null when there
// is none or it does not open.
std::unique_ptr<HidDevice> openFirstListed(Hid &hid, uint16_t vendorId, uint16_t productId,
                                           HidOpenMode mode);

}  // namespace korvex::platform
