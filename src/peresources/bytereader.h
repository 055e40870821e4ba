#pragma once

#include <QByteArray>
#include <optional>

namespace korvex::peresources {

// Little-endian reads from a byte array that answer "none" instead of reading past its end.
class ByteReader {
public:
    explicit ByteReader(const QByteArray &bytes) : bytes_(bytes) {}

    qsizetype size() const { return bytes_.size(); }
    bool contains(qsizetype offset, qsizetype length) const {
        return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
    }
    std::optional<quint16> u16(qsizetype offset) const { return read<quint16>(offset, 2); }
    std::optional<quint32> u32(qsizetype offset) const { return read<quint32>(offset, 4); }
    std::optional<qint32> i32(qsizetype offset) const {
        const auto value = u32(offset);
        return value ? std::optional<qint32>(static_cast<qint32>(*value)) : std::nullopt;
    }
    const uchar *at(qsizetype offset) const {
        return reinterpret_cast<const uchar *>(bytes_.constData()) + offset;
    }

private:
    template <typename Value>
    std::optional<Value> read(qsizetype offset, int length) const {
        if (!contains(offset, length)) {
            return std::nullopt;
        }
        Value value = 0;
        for (int index = length - 1; index >= 0; --index) {
            value = static_cast<Value>((value << 8) | at(offset)[index]);
        }
        return value;
    }

    const QByteArray &bytes_;
};

}  // namespace korvex::peresources
