#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <map>
#include <utility>

namespace korvex::test {

// Writes small, valid resource-only Windows libraries (one ".rsrc" section) so that tests make
// their own branding fixtures, and tells where its structures lie so tests can damage them.
class PeBuilder {
public:
    static constexpr quint32 bitmapType = 2;
    static constexpr quint32 stringTableType = 6;
    static constexpr qsizetype newHeaderPointer = 0x3C;
    static constexpr qsizetype resourceStart = 0x200;
    static constexpr quint32 resourceAddress = 0x1000;

    struct File {
        QByteArray bytes;
        // File offset of each resource's data entry, by (type, identifier).
        std::map<std::pair<quint32, quint32>, qsizetype> dataEntries;
    };

    // String-table entry `entry` (numbered from 0 as Windows numbers them).
    PeBuilder &addString(quint32 entry, const QString &text);
    // A bitmap stored at 1, 4 or 8 bits (palette of the picture's colours), 24 or 32 bits.
    PeBuilder &addBitmap(quint32 identifier, const QImage &picture, int bitsPerPixel = 24,
                         bool topDown = false);
    PeBuilder &addResource(quint32 type, quint32 identifier, const QByteArray &data);

    File build() const;
    bool write(const QString &path) const;

private:
    std::map<quint32, std::map<quint32, QByteArray>> resources_;
    std::map<quint32, std::map<int, QString>> stringTables_;
};

// A device-independent bitmap as a bitmap resource holds it.
QByteArray encodeDib(const QImage &picture, int bitsPerPixel, bool topDown);

}  // namespace korvex::test
