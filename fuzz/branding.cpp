// The branding library reader: directory walk, string tables, bitmaps and the logo mask.
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "panel/brandingresources.h"
#include "peresources/peresourcereader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    korvex::peresources::PeResourceReader library;
    if (!library.load(
            QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)))) {
        return 0;
    }
    const korvex::panel::BrandingResources branding(library);
    QString title;
    branding.title(title);
    QImage logo;
    branding.logo(logo);
    return 0;
}
