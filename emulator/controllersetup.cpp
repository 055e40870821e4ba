/*
 * Supplies the text name of a controller kind and the number of not-ready answers for a byte.
 */
#include "controllersetup.h"

namespace korvex::emu {

const char *kindName(ControllerKind kind) {
    return kind == ControllerKind::Serial ? "serial" : "usb";
}

int FaultKnobs::notReadyPollsFor(uint8_t byte) const {
    // An entry for the byte wins over the general count, even when it is 0.
    const auto found = notReadyPollsByByte.find(byte);
    return found != notReadyPollsByByte.end() ? found->second : notReadyPolls;
}

}  // namespace korvex::emu
