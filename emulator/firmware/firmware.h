#pragma once

#include <QJsonObject>
#include <cstdint>
#include <vector>

#include "firmware/bytebootloader.h"
#include "firmware/flashmemory.h"
#include "firmware/reportbootloader.h"
#include "setup/controllersetup.h"

namespace korvex::emu {

// The controller's byte protocol: one reply per byte. Single bytes are queries;
// 0x01 opens a frame of a command code, its parameters and 0x0D, and the reply to
// the 0x0D carries the result. Every other byte of a frame is acknowledged with
// 0x00, so that a parameter of 0xFF is not mistaken for "not ready". 0x55 opens a
// report (length, command, its bytes) as the boot loader takes them; the running
// firmware knows only EnterFlash. Beside it live the flash with the application
// and the two boot loaders.
class Firmware {
public:
    static constexpr uint8_t kFrameStart = 0x01;
    static constexpr uint8_t kFrameEnd = 0x0D;
    static constexpr uint8_t kAcknowledge = 0x00;
    static constexpr uint8_t kRefused = 0xFE;  // unknown command, bad frame, write refused

    // A USB controller has the report boot loader; a serial one only the byte one.
    Firmware(const FirmwareImage &image, bool hasReportBootloader,
             const BootloaderFaults &faults = {});

    uint8_t receive(uint8_t byte);
    // How long the reply to the last byte stays hidden behind not-ready answers.
    int takeReplyDelayMs() { return byteBootloader_.takeReplyDelayMs(); }
    // True once after EnterFlash asked for the report boot loader.
    bool takeReportBootloaderRequest();
    void enterReportBootloader() { reportBootloader_.enter(flash_); }
    ReportBootloader::Outcome bootloaderReport(const std::vector<uint8_t> &report) {
        return reportBootloader_.take(report, flash_);
    }
    int bootloaderReports() const { return reportBootloader_.reports(); }
    // A reset: the application in the flash starts, answering with its version;
    // false when the flash holds none (the byte boot loader then keeps running).
    bool startApplication();

    const FirmwareImage &image() const { return image_; }
    int capacitiveCommands() const { return capacitiveCommands_; }
    int refusedWrites() const { return refusedWrites_; }
    QJsonObject toJson() const;

private:
    uint8_t query(uint8_t byte) const;
    uint8_t frameByte(uint8_t byte);
    uint8_t execute();
    uint8_t reportByte(uint8_t byte);
    uint8_t executeReport();

    FirmwareImage image_;
    bool hasReportBootloader_;
    FlashMemory flash_;
    ByteBootloader byteBootloader_;
    ReportBootloader reportBootloader_;
    bool reportBootloaderRequested_ = false;
    bool inReport_ = false;
    size_t reportLength_ = 0;  // 0 until the length byte came
    std::vector<uint8_t> report_;
    bool inFrame_ = false;
    std::vector<uint8_t> frame_;  // command code and parameters seen so far
    uint8_t ramWriteValue_ = 0;
    int capacitiveCommands_ = 0;
    int refusedWrites_ = 0;
};

}  // namespace korvex::emu
