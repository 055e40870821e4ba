// Writes the branding fuzzer's seed corpus: small libraries made by the test fixture builder.
#include <QDir>
#include <QImage>
#include <cstdio>

#include "pebuilder.h"

using korvex::test::PeBuilder;

// Returns 2 for wrong usage and 1 at the first seed that cannot be written, leaving the seeds
// already written in place.
int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvex-branding-corpus FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QImage logo(12, 7, QImage::Format_RGB32);
    logo.fill(qRgb(40, 90, 200));
    QImage mask(12, 7, QImage::Format_RGB32);
    mask.fill(qRgb(255, 255, 255));
    // One black pixel keeps the mask from being uniform.
    mask.setPixel(3, 3, qRgb(0, 0, 0));
    const QString title = QStringLiteral("0A97F015 My Panel");

    // The seeds vary bit depth, row order, mask and title position. Entry 20 falls in the second
    // string table, since each table holds 16 entries. At 4 bits a 12-pixel row takes 6 bytes and
    // is padded to 8.
    const std::pair<const char *, PeBuilder> seeds[] = {
        {"title", PeBuilder().addString(1, QStringLiteral("A one")).addString(3, title)},
        {"logo24", PeBuilder().addBitmap(124, logo).addBitmap(156, mask, 1)},
        {"logo8topdown", PeBuilder().addBitmap(124, logo, 8, true).addString(1, title)},
        {"logo4", PeBuilder().addBitmap(124, logo, 4).addBitmap(156, mask, 4)},
        {"logo32", PeBuilder().addBitmap(124, logo, 32).addString(20, title)},
    };
    for (const auto &[name, builder] : seeds) {
        const QString path = folder.filePath(QLatin1String(name));
        if (!builder.write(path)) {
            std::fprintf(stderr, "korvex-branding-corpus: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("wrote %s\n", qPrintable(path));
    }
    return 0;
}
