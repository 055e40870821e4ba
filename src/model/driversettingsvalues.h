#pragma once

#include <array>
#include <cstdint>

namespace korvex::model {

class QWDriverInterface;
class QWRegistry;
struct ControllerRecord;

// EdgeAccel bytes in the driver's order: bottom, right, top, left, fifth.
using EdgeAccelerationBytes = std::array<uint8_t, 5>;

// The controller's stored EdgeAccel value. Bytes the value does not hold, and all of
// them when it cannot be read, take the defaults: no acceleration, fifth 0x55.
EdgeAccelerationBytes readEdgeAccelerationValue(QWRegistry &registry,
                                                const ControllerRecord *controller);

// The current controller's touch settings word. Any result but done means the
// driver gave no word, so callers never take the request's own buffer for its bits.
int32_t readTouchSettingsWord(QWDriverInterface &model, uint32_t &word);

}  // namespace korvex::model
