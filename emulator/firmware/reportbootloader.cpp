#include "firmware/reportbootloader.h"

#include "firmware/bootloadervalues.h"

namespace korvex::emu {

namespace values = bootloader_values;

namespace {

constexpr uint8_t kAnswerMarker = 0xA5;
constexpr size_t kAnswerSize = 64;
// Bytes of a report: 0 report ID, 1 marker, 2 length, 3 command, then its bytes.
constexpr size_t kBodyOffset = 3;
// A block's command is followed by the address, low byte first, then the data.
constexpr size_t kBlockHeader = 3;

}  // namespace

void ReportBootloader::enter(FlashMemory &flash) {
    flash.beginTransfer();
    blocksSinceEntry_ = 0;
}

uint8_t ReportBootloader::block(const std::vector<uint8_t> &report, FlashMemory &flash,
                                Outcome &outcome) {
    const size_t length = report[2];
    if (length < kBlockHeader || length - kBlockHeader > values::kMaximumBlockData) {
        return values::kBadLength;
    }
    using Treatment = BootloaderFaults::Treatment;
    const Treatment treatment = faults_.treatmentOf(blocksSinceEntry_++);
    if (treatment == Treatment::Refuse) {
        return values::kWriteFailed;
    }
    if (treatment == Treatment::Silent) {
        outcome.answer.clear();
        return values::kWriteFailed;
    }
    if (treatment == Treatment::Stall) {
        outcome.answerDelayMs = faults_.stallMs;
    }
    const uint32_t address = static_cast<uint32_t>(report[5]) << 8 | report[4];
    return flash.write(address, report.data() + kBodyOffset + kBlockHeader, length - kBlockHeader)
               ? values::kTaken
               : values::kOutsideFlash;
}

ReportBootloader::Outcome ReportBootloader::take(const std::vector<uint8_t> &report,
                                                 FlashMemory &flash) {
    ++reports_;
    Outcome outcome;
    outcome.answer.assign(kAnswerSize, 0);
    uint8_t status = values::kTaken;
    const uint8_t command = report[3];
    const size_t length = report[2];
    if (report[1] != values::kReportMarker) {
        status = values::kNotAReport;
    } else if (length == 0 || length > values::kMaximumReportBody) {
        status = values::kBadLength;
    } else if (command == values::kEvenBlock || command == values::kOddBlock) {
        status = block(report, flash, outcome);
        if (outcome.answer.empty()) {
            ++blocksUnanswered_;
            return outcome;
        }
        ++(status == values::kTaken ? blocksTaken_ : blocksRefused_);
    } else if (command == values::kEnterFlash) {
        const uint8_t mode = report[4];
        if (length != 2) {
            status = values::kBadLength;
        } else if (mode == values::kModeStartApplication) {
            outcome.startApplication = true;
        } else if (mode != values::kModeReportBootloader) {
            status = values::kUnknownMode;
        }
    } else {
        status = values::kUnknownCommand;
    }
    outcome.answer[0] = kAnswerMarker;
    outcome.answer[1] = command;
    outcome.answer[2] = status;
    outcome.answer[3] = static_cast<uint8_t>(reports_);
    outcome.answer[4] = report[4];
    outcome.answer[5] = report[5];
    return outcome;
}

QJsonObject ReportBootloader::toJson() const {
    QJsonObject json;
    json["reports"] = reports_;
    json["blocks_taken"] = blocksTaken_;
    json["blocks_refused"] = blocksRefused_;
    json["blocks_unanswered"] = blocksUnanswered_;
    return json;
}

}  // namespace korvex::emu
