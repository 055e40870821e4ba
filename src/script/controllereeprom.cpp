/*
 * Reads and writes EEPROM bytes by sending short command frames over the host's link. The link
 * answers every byte sent, and the answer to a frame's closing 0x0D is the result.
 */
#include "script/controllereeprom.h"

#include <cstdio>

#include "script/jxtinterfacelua.h"

namespace korvex::script {

// Earlier replies are overwritten; an empty list would give 0.
uint8_t ControllerEeprom::exchange(std::initializer_list<uint8_t> bytes) {
    uint8_t reply = 0;
    for (const uint8_t byte : bytes) {
        reply = host_.link().sendByte(byte);
    }
    return reply;
}

uint8_t ControllerEeprom::read(uint8_t address) {
    const uint8_t value = exchange({0x01, 0xF9, address, 0x0D});
    if (host_.debugLevel() >= 3) {
        std::fprintf(host_.output(), "Read @ 0x%02X: 0x%02X\n", address, value);
    }
    return value;
}

void ControllerEeprom::write(uint8_t address, uint8_t value) {
    // The reply is dropped, so the caller learns nothing about the outcome.
    exchange({0x01, 0xFA, address, value, 0x0D});
    if (host_.debugLevel() >= 3) {
        std::fprintf(host_.output(), "Write @ 0x%02X: 0x%02X\n", address, value);
    }
}

uint8_t ControllerEeprom::userAreaStart() {
    return exchange({0x01, 0xF4, 0x81, 0x0D});
}

uint8_t ControllerEeprom::userAreaEnd() {
    return exchange({0x01, 0xF4, 0x82, 0x0D});
}

}  // namespace korvex::script
