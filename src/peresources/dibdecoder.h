#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace korvex::peresources {

// Decodes a device-independent bitmap as a bitmap resource stores it: the info header, the
// palette and the pixel rows, without a file header. Uncompressed 1, 4, 8, 24 and 32 bits per
// pixel, rows bottom-up or top-down; the picture has no alpha. None for anything else, for a
// side beyond maximumSide and for data shorter than the header promises.
std::optional<QImage> decodeDib(const QByteArray &dib, int maximumSide);

}  // namespace korvex::peresources
