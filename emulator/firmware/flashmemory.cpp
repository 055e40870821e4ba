#include "firmware/flashmemory.h"

#include <QCryptographicHash>
#include <algorithm>

namespace korvex::emu {

namespace {
constexpr uint8_t kMarker[2] = {'K', 'V'};
}

FlashMemory::FlashMemory(uint8_t applicationVersion) : bytes_(kSize, kErased) {
    bytes_[kMarkerAddress] = kMarker[0];
    bytes_[kMarkerAddress + 1] = kMarker[1];
    bytes_[kVersionAddress] = applicationVersion;
}

bool FlashMemory::write(uint32_t address, const uint8_t *data, size_t count) {
    if (address > kSize || count > kSize - address) {
        return false;
    }
    if (erasePending_) {
        std::fill(bytes_.begin(), bytes_.end(), kErased);
        erasePending_ = false;
        ++erases_;
        writtenBytes_ = 0;
    }
    std::copy(data, data + count, bytes_.begin() + address);
    writtenBytes_ += count;
    return true;
}

std::optional<uint8_t> FlashMemory::applicationVersion() const {
    if (bytes_[kMarkerAddress] != kMarker[0] || bytes_[kMarkerAddress + 1] != kMarker[1]) {
        return std::nullopt;
    }
    return bytes_[kVersionAddress];
}

QJsonObject FlashMemory::toJson() const {
    QJsonObject json;
    json["size"] = static_cast<qint64>(bytes_.size());
    json["sha256"] = QString::fromLatin1(
        QCryptographicHash::hash(
            QByteArrayView(bytes_.data(), static_cast<qsizetype>(bytes_.size())),
            QCryptographicHash::Sha256)
            .toHex());
    json["erases"] = erases_;
    json["written_bytes"] = static_cast<qint64>(writtenBytes_);
    const auto version = applicationVersion();
    json["application_version"] = version ? QJsonValue(*version) : QJsonValue();
    return json;
}

}  // namespace korvex::emu
