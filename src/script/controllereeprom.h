#pragma once

#include <initializer_list>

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
    // The reply to the last byte.
    uint8_t exchange(std::initializer_list<uint8_t> bytes);

    JXTInterfaceLua &host_;
};

}  // namespace korvex::script
