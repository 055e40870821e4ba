// Reports that reach the running firmware byte by byte (a script's report sent to
// a controller that is not in its boot loader): only EnterFlash means anything,
// and only to a USB controller, which has the report boot loader.
#include <utility>

#include "firmware/bootloadervalues.h"
#include "firmware/firmware.h"

namespace korvex::emu {

namespace values = bootloader_values;

uint8_t Firmware::reportByte(uint8_t byte) {
    if (reportLength_ == 0) {
        if (byte == 0 || byte > values::kMaximumReportBody) {
            inReport_ = false;
            return kRefused;
        }
        reportLength_ = byte;
        return kAcknowledge;
    }
    report_.push_back(byte);
    if (report_.size() < reportLength_) {
        // The answer to the command byte says whether the firmware knows it; without
        // a report boot loader EnterFlash means nothing.
        const bool known = report_[0] == values::kEnterFlash && hasReportBootloader_;
        return report_.size() == 1 && !known ? kRefused : kAcknowledge;
    }
    inReport_ = false;
    return executeReport();
}

uint8_t Firmware::executeReport() {
    if (report_[0] != values::kEnterFlash || report_.size() != 2 || !hasReportBootloader_) {
        return kRefused;
    }
    switch (report_[1]) {
        case values::kModeReportBootloader:
            reportBootloaderRequested_ = true;
            return kAcknowledge;
        case values::kModeStartApplication:
            return kAcknowledge;  // the application runs already
        default:
            return kRefused;
    }
}

bool Firmware::takeReportBootloaderRequest() {
    return std::exchange(reportBootloaderRequested_, false);
}

}  // namespace korvex::emu
