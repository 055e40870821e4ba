#include "peresources/dibdecoder.h"

#include <QList>

#include "peresources/bytereader.h"

namespace korvex::peresources {

namespace {

constexpr quint32 infoHeaderSize = 40;
constexpr quint32 uncompressed = 0;

QRgb paletteColour(const uchar *quad) {
    return qRgb(quad[2], quad[1], quad[0]);
}

}  // namespace

std::optional<QImage> decodeDib(const QByteArray &dib, int maximumSide) {
    const ByteReader reader(dib);
    if (!reader.contains(0, infoHeaderSize)) {
        return std::nullopt;
    }
    const auto headerSize = reader.u32(0);
    const auto width = reader.i32(4);
    const auto height = reader.i32(8);
    const auto planes = reader.u16(12);
    const auto bitsPerPixel = reader.u16(14);
    const auto compression = reader.u32(16);
    const auto coloursUsed = reader.u32(32);
    // Later header versions only add fields after the first 40 bytes.
    if (*headerSize < infoHeaderSize || *planes != 1 || *compression != uncompressed) {
        return std::nullopt;
    }
    const int bits = *bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return std::nullopt;
    }
    // INT32_MIN has no positive counterpart; it fails the side check below as 0.
    const bool topDown = *height < 0;
    const qint64 rows = topDown ? -static_cast<qint64>(*height) : *height;
    if (*width <= 0 || *width > maximumSide || rows <= 0 || rows > maximumSide) {
        return std::nullopt;
    }

    QList<QRgb> palette;
    qsizetype offset = *headerSize;
    if (bits <= 8) {
        const quint32 fullPalette = 1u << bits;
        const quint32 count = *coloursUsed == 0 ? fullPalette : *coloursUsed;
        if (count > fullPalette || !reader.contains(offset, static_cast<qsizetype>(count) * 4)) {
            return std::nullopt;
        }
        for (quint32 index = 0; index < count; ++index) {
            palette.append(paletteColour(reader.at(offset + index * 4)));
        }
        offset += static_cast<qsizetype>(count) * 4;
    }
    const qsizetype stride = (static_cast<qsizetype>(*width) * bits + 31) / 32 * 4;
    if (!reader.contains(offset, stride * rows)) {
        return std::nullopt;
    }

    QImage picture(*width, static_cast<int>(rows), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const int storedRow = topDown ? y : picture.height() - 1 - y;
        const uchar *row = reader.at(offset + stride * storedRow);
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (bits >= 24) {
                out[x] = paletteColour(row + x * (bits / 8));
                continue;
            }
            const int bit = x * bits;
            const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
            // A bitmap may index past a short palette; Windows shows black there.
            out[x] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
        }
    }
    return picture;
}

}  // namespace korvex::peresources
