#include "setup/controllersetup.h"

namespace korvex::emu {

const char *kindName(ControllerKind kind) {
    return kind == ControllerKind::Serial ? "serial" : "usb";
}

int FaultKnobs::notReadyPollsFor(uint8_t byte) const {
    const auto found = notReadyPollsByByte.find(byte);
    return found != notReadyPollsByByte.end() ? found->second : notReadyPolls;
}

BootloaderFaults::Treatment BootloaderFaults::treatmentOf(int block) const {
    if (refusedBlocks.count(block) != 0) {
        return Treatment::Refuse;
    }
    if (silentBlocks.count(block) != 0) {
        return Treatment::Silent;
    }
    if (stalledBlocks.count(block) != 0 && stallMs > 0) {
        return Treatment::Stall;
    }
    return Treatment::Normal;
}

}  // namespace korvex::emu
