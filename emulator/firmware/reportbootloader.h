#pragma once

#include <QJsonObject>
#include <cstdint>
#include <utility>
#include <vector>

#include "firmware/flashmemory.h"
#include "setup/controllersetup.h"

namespace korvex::emu {

// The boot loader a USB controller runs as product 0xB007. Each 65-byte output
// report (report ID 0, 0x55, length, command, its bytes) is answered with a
// 64-byte input report: 0xA5, the command, a status (0 taken), the number of
// reports taken so far (low byte), then the report's bytes 4 and 5.
class ReportBootloader {
public:
    struct Outcome {
        std::vector<uint8_t> answer;    // empty: the boot loader gives none
        int answerDelayMs = 0;          // the answer comes this much later
        bool startApplication = false;  // the report asked to leave the boot loader
    };

    explicit ReportBootloader(BootloaderFaults faults = {}) : faults_(std::move(faults)) {}

    // A new stay in the boot loader: the flash is erased before the first block.
    void enter(FlashMemory &flash);
    Outcome take(const std::vector<uint8_t> &report, FlashMemory &flash);

    int reports() const { return reports_; }
    QJsonObject toJson() const;

private:
    uint8_t block(const std::vector<uint8_t> &report, FlashMemory &flash, Outcome &outcome);

    BootloaderFaults faults_;
    int reports_ = 0;
    int blocksSinceEntry_ = 0;
    int blocksTaken_ = 0;
    int blocksRefused_ = 0;
    int blocksUnanswered_ = 0;
};

}  // namespace korvex::emu
