/*
 * Keeps one fitted mapping with the packet bytes it came from, and refits when the bytes differ.
 */
#include "driver/packetmapping.h"

namespace korvex::driver {

MappedPoint PacketMapping::map(const std::vector<uint8_t> &packet, MappedPoint point) {
    if (!mapping_ || packet != packet_) {
        mapping_.emplace(packetPoints(packet));
        packet_ = packet;
    }
    return mapping_->map(point.x, point.y);
}

}  // namespace korvex::driver
