#pragma once

#include <QJsonObject>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvex::emu {

// The controller's application flash: 32 KiB from address 0, erased to 0xFF. The
// application names itself in its last three bytes: the marker "KV" at 0x7FFD and
// 0x7FFE, its version (x 10) at 0x7FFF. A boot loader starts only an application
// that carries the marker, and the application answers 0x76 with that version.
class FlashMemory {
public:
    static constexpr uint32_t kSize = 0x8000;
    static constexpr uint32_t kMarkerAddress = 0x7FFD;
    static constexpr uint32_t kVersionAddress = 0x7FFF;
    static constexpr uint8_t kErased = 0xFF;

    // Erased except for the identity of an application of this version.
    explicit FlashMemory(uint8_t applicationVersion);

    // A new transfer: the area is erased before its first write, so a boot loader
    // that is left without a write keeps the old application.
    void beginTransfer() { erasePending_ = true; }
    // False, writing nothing, for a range outside the area.
    bool write(uint32_t address, const uint8_t *data, size_t count);
    std::optional<uint8_t> applicationVersion() const;

    const std::vector<uint8_t> &bytes() const { return bytes_; }
    QJsonObject toJson() const;

private:
    std::vector<uint8_t> bytes_;
    bool erasePending_ = false;
    int erases_ = 0;
    size_t writtenBytes_ = 0;  // since the last erase
};

}  // namespace korvex::emu
