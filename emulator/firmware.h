#pragma once

#include <QJsonObject>
#include <cstdint>
#include <vector>

#include "controllersetup.h"

namespace korvex::emu {

// The controller's byte protocol: one reply per byte. Single bytes are queries;
// 0x01 opens a frame of a command code, its parameters and 0x0D, and the reply to
// the 0x0D carries the result. Every other byte of a frame is acknowledged with
// 0x00, so that a parameter of 0xFF is not mistaken for "not ready".
class Firmware {
public:
    static constexpr uint8_t kFrameStart = 0x01;
    static constexpr uint8_t kFrameEnd = 0x0D;
    static constexpr uint8_t kAcknowledge = 0x00;
    static constexpr uint8_t kRefused = 0xFE;  // unknown command, bad frame, write refused

    explicit Firmware(const FirmwareImage &image) : image_(image) {}

    uint8_t receive(uint8_t byte);

    const FirmwareImage &image() const { return image_; }
    int capacitiveCommands() const { return capacitiveCommands_; }
    int refusedWrites() const { return refusedWrites_; }
    QJsonObject toJson() const;

private:
    uint8_t query(uint8_t byte) const;
    uint8_t frameByte(uint8_t byte);
    uint8_t execute();

    FirmwareImage image_;
    bool inFrame_ = false;
    std::vector<uint8_t> frame_;  // command code and parameters seen so far
    uint8_t ramWriteValue_ = 0;
    int capacitiveCommands_ = 0;
    int refusedWrites_ = 0;
};

}  // namespace korvex::emu
