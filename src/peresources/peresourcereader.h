#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <map>
#include <optional>
#include <utility>

namespace korvex::peresources {

// Reads string tables and bitmaps from a resource-only Windows library without running any of
// it. The whole file is held in memory and every offset in it is checked against its size, so a
// damaged or hostile file yields nothing rather than a wrong read.
class PeResourceReader {
public:
    static constexpr qint64 maximumFileSize = 4 * 1024 * 1024;
    static constexpr int maximumBitmapSide = 4096;

    // False when the file is missing, too large or not a library with resources.
    bool open(const QString &path);
    bool load(const QByteArray &bytes);

    // The string of a string-table entry; none when the entry is missing or empty, as Windows
    // treats both.
    std::optional<QString> string(quint32 entry) const;
    // A bitmap resource decoded without alpha; none when missing or not decodable.
    std::optional<QImage> bitmap(quint32 identifier) const;

private:
    struct Span {
        qsizetype offset = 0;
        qsizetype size = 0;
    };

    std::optional<Span> resource(quint32 type, quint32 identifier) const;
    bool indexResources(qsizetype sectionTable, int sectionCount, quint32 resourceAddress);

    QByteArray bytes_;
    std::map<std::pair<quint32, quint32>, Span> resources_;
};

}  // namespace korvex::peresources
