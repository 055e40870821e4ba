/*
 * Saves each picture under the output folder, creating missing folders on the way, and picks the
 * format from the name's ending. A failed save is reported and remembered, and later writes still
 * run.
 */
#include "picturewriter.h"

#include <QFileInfo>
#include <cstdio>

namespace korvex::panel {

PictureWriter::PictureWriter(const QString &outputFolder) : output_(outputFolder) {}

void PictureWriter::write(const QString &relativePath, const QImage &picture) {
    const QString path = output_.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The comparison is case-sensitive, so a name ending in ".BMP" would be stored as PNG.
    const bool bitmap = relativePath.endsWith(QStringLiteral(".bmp"));
    // The BMP writer stores 24 bits per pixel only for images without alpha.
    const QImage stored = bitmap ? picture.convertToFormat(QImage::Format_RGB32) : picture;
    if (!stored.save(path, bitmap ? "BMP" : "PNG")) {
        std::fprintf(stderr, "korvex-draw-images: cannot write %s\n", qPrintable(path));
        failed_ = true;
        return;
    }
    std::printf("wrote %s (%dx%d %s)\n", qPrintable(relativePath), stored.width(), stored.height(),
                bitmap ? "24-bit BMP" : (stored.hasAlphaChannel() ? "PNG RGBA" : "PNG RGB"));
}

}  // namespace korvex::panel
