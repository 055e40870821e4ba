#pragma once

#include "script/eepromkeystore.h"

namespace korvex::script {

class JXTInterfaceLua;

// The controller's EEPROM through framed command bytes, one byte exchanged at a
// time; with debugLevel 3 or more every read and write is printed.
class ControllerEeprom : public EepromAccess {
public:
    explicit ControllerEeprom(JXTInterfaceLua &host) : host_(host) {}

    uint8_t read(uint8_t address) override;
    void write(uint8_t address, uint8_t value) override;
    uint8_t userAreaStart() override;
    uint8_t userAreaEnd() override;

private:
    template <size_t N>
    uint8_t exchange(const uint8_t (&bytes)[N]);

    JXTInterfaceLua &host_;
};

}  // namespace korvex::script
