#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "driver/gridmapping.h"

namespace korvex::driver {

// The mapping of the packet a controller holds, fitted once per packet: fitting a table's
// surface costs far more than applying it, and a controller reports a hundred times a
// second while its packets change only when the suite sends or reloads them.
class PacketMapping {
public:
    MappedPoint map(const std::vector<uint8_t> &packet, MappedPoint point);

private:
    std::vector<uint8_t> packet_;
    std::optional<GridMapping> mapping_;
};

}  // namespace korvex::driver
