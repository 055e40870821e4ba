#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <vector>

namespace korvex::peresources {
class PeResourceReader;
}

namespace korvex::panel {

// The optional branding library: a window title and a logo that replace the built-in ones.
// Without the library, or with a damaged one, both answers are "none".
class BrandingResources {
public:
    static constexpr const char *libraryName = "davode.rsx";
    static constexpr const char *titleKey = "0A97F015";
    static constexpr quint32 logoIdentifier = 124;
    static constexpr quint32 logoMaskIdentifier = 156;

    // Looks in the program's folder, the current folder and then the Windows folder.
    BrandingResources();
    // Reads the library from the first of these folders that holds a readable one.
    explicit BrandingResources(const QStringList &searchFolders);
    explicit BrandingResources(const peresources::PeResourceReader &library);

    static QStringList defaultSearchFolders();

    bool title(QString &out) const;
    bool logo(QPixmap &out) const;
    // The logo as an image, for callers without a screen.
    bool logo(QImage &out) const;

private:
    struct LogoEntry {
        QImage image;
        QImage mask;  // null when the library has no mask
        quint32 identifier;
    };

    void read(const peresources::PeResourceReader &library);

    QString title_;
    std::vector<LogoEntry> logos_;
};

}  // namespace korvex::panel
