#include "panel/brandingresources.h"

#include <QDir>
#include <algorithm>

#include "peresources/peresourcereader.h"

namespace korvex::panel {

using peresources::PeResourceReader;

namespace {

// A string-table entry is read into a buffer of this many characters, terminator included.
constexpr int entryBufferLength = 200;

// The entry as an 8-bit text, the way the library's strings reach the program.
QString latin1Entry(const QString &entry) {
    return QString::fromLatin1(entry.left(entryBufferLength - 1).toLatin1());
}

QString findTitle(const PeResourceReader &library) {
    const QString key = QLatin1String(BrandingResources::titleKey);
    for (quint32 number = 1;; ++number) {
        const std::optional<QString> entry = library.string(number);
        if (!entry) {
            return {};
        }
        const QString text = latin1Entry(*entry);
        // An entry without a space holds no key and text; it is passed over.
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        if (space >= 0 && text.left(space) == key) {
            return text.mid(space + 1);
        }
    }
}

}  // namespace

BrandingResources::BrandingResources(const QStringList &searchFolders) {
    for (const QString &folder : searchFolders) {
        PeResourceReader library;
        if (library.open(QDir(folder).filePath(QLatin1String(libraryName)))) {
            read(library);
            return;
        }
    }
}

BrandingResources::BrandingResources(const PeResourceReader &library) {
    read(library);
}

void BrandingResources::read(const PeResourceReader &library) {
    title_ = findTitle(library);
    if (const auto image = library.bitmap(logoIdentifier)) {
        logos_.push_back(
            {*image, library.bitmap(logoMaskIdentifier).value_or(QImage()), logoIdentifier});
    }
}

bool BrandingResources::title(QString &out) const {
    out = title_;
    return !out.isEmpty();
}

bool BrandingResources::logo(QImage &out) const {
    out = QImage();
    const auto entry = std::find_if(logos_.begin(), logos_.end(), [](const LogoEntry &logo) {
        return logo.identifier == logoIdentifier;
    });
    if (entry == logos_.end()) {
        return false;
    }
    // White in the mask marks transparent logo pixels. Without a mask, and outside a mask
    // smaller than the logo, the logo stays opaque.
    out = entry->image.convertToFormat(QImage::Format_ARGB32);
    const int width = std::min(out.width(), entry->mask.width());
    const int height = std::min(out.height(), entry->mask.height());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((entry->mask.pixel(x, y) & RGB_MASK) == RGB_MASK) {
                out.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
    }
    return true;
}

bool BrandingResources::logo(QPixmap &out) const {
    QImage picture;
    const bool found = logo(picture);
    out = found ? QPixmap::fromImage(picture) : QPixmap();
    return found;
}

}  // namespace korvex::panel
