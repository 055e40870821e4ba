#include "pebuilder.h"

#include <QFile>
#include <QList>

namespace korvex::test {

namespace {

void put16(QByteArray &bytes, qsizetype offset, quint32 value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(QByteArray &bytes, qsizetype offset, quint32 value) {
    put16(bytes, offset, value & 0xFFFF);
    put16(bytes, offset + 2, value >> 16);
}

qsizetype alignUp(qsizetype value, qsizetype alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

QByteArray stringTable(const std::map<int, QString> &strings) {
    QByteArray table;
    for (int index = 0; index < 16; ++index) {
        const auto found = strings.find(index);
        const QString text = found == strings.end() ? QString() : found->second;
        const qsizetype at = table.size();
        table.resize(at + 2 + text.size() * 2);
        put16(table, at, static_cast<quint32>(text.size()));
        for (qsizetype unit = 0; unit < text.size(); ++unit) {
            put16(table, at + 2 + unit * 2, text[unit].unicode());
        }
    }
    return table;
}

}  // namespace

QByteArray encodeDib(const QImage &picture, int bitsPerPixel, bool topDown) {
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> palette;
    if (bitsPerPixel <= 8) {
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x) {
                if (!palette.contains(source.pixel(x, y))) {
                    palette.append(source.pixel(x, y));
                }
            }
        }
        palette.resize(1 << bitsPerPixel, qRgb(0, 0, 0));
    }
    const qsizetype stride = (source.width() * bitsPerPixel + 31) / 32 * 4;
    const qsizetype pixels = 40 + palette.size() * 4;
    QByteArray dib(pixels + stride * source.height(), '\0');
    put32(dib, 0, 40);
    put32(dib, 4, static_cast<quint32>(source.width()));
    put32(dib, 8, static_cast<quint32>(topDown ? -source.height() : source.height()));
    put16(dib, 12, 1);
    put16(dib, 14, static_cast<quint32>(bitsPerPixel));
    put32(dib, 20, static_cast<quint32>(stride * source.height()));
    put32(dib, 32, static_cast<quint32>(palette.size()));
    for (qsizetype index = 0; index < palette.size(); ++index) {
        put32(dib, 40 + index * 4, palette[index] & 0xFFFFFF);
    }
    for (int y = 0; y < source.height(); ++y) {
        const qsizetype row = pixels + stride * (topDown ? y : source.height() - 1 - y);
        for (int x = 0; x < source.width(); ++x) {
            const QRgb colour = source.pixel(x, y);
            if (bitsPerPixel >= 24) {
                const qsizetype at = row + x * (bitsPerPixel / 8);
                dib[at] = static_cast<char>(qBlue(colour));
                dib[at + 1] = static_cast<char>(qGreen(colour));
                dib[at + 2] = static_cast<char>(qRed(colour));
                continue;
            }
            const int bit = x * bitsPerPixel;
            const int index = static_cast<int>(palette.indexOf(colour));
            dib[row + bit / 8] =
                static_cast<char>(dib[row + bit / 8] | (index << (8 - bitsPerPixel - bit % 8)));
        }
    }
    return dib;
}

PeBuilder &PeBuilder::addString(quint32 entry, const QString &text) {
    stringTables_[(entry >> 4) + 1][static_cast<int>(entry & 15)] = text;
    return *this;
}

PeBuilder &PeBuilder::addBitmap(quint32 identifier, const QImage &picture, int bitsPerPixel,
                                bool topDown) {
    return addResource(bitmapType, identifier, encodeDib(picture, bitsPerPixel, topDown));
}

PeBuilder &PeBuilder::addResource(quint32 type, quint32 identifier, const QByteArray &data) {
    resources_[type][identifier] = data;
    return *this;
}

PeBuilder::File PeBuilder::build() const {
    auto resources = resources_;
    for (const auto &[block, strings] : stringTables_) {
        resources[stringTableType][block] = stringTable(strings);
    }

    // Directories first (root, one per type, one language directory per resource), then the
    // data entries, then the data.
    qsizetype count = 0;
    for (const auto &[type, items] : resources) {
        count += static_cast<qsizetype>(items.size());
    }
    const qsizetype root = 0;
    qsizetype next = 16 + 8 * static_cast<qsizetype>(resources.size());
    std::map<quint32, qsizetype> typeDirectories;
    for (const auto &[type, items] : resources) {
        typeDirectories[type] = next;
        next += 16 + 8 * static_cast<qsizetype>(items.size());
    }
    const qsizetype languageDirectories = next;
    const qsizetype dataEntries = languageDirectories + count * 24;
    qsizetype dataStart = dataEntries + count * 16;

    QByteArray section(dataStart, '\0');
    File file;
    put16(section, root + 14, static_cast<quint32>(resources.size()));
    qsizetype typeIndex = 0;
    qsizetype resourceIndex = 0;
    for (const auto &[type, items] : resources) {
        put32(section, root + 16 + typeIndex * 8, type);
        put32(section, root + 20 + typeIndex * 8,
              0x80000000u | static_cast<quint32>(typeDirectories[type]));
        const qsizetype directory = typeDirectories[type];
        put16(section, directory + 14, static_cast<quint32>(items.size()));
        qsizetype itemIndex = 0;
        for (const auto &[identifier, data] : items) {
            const qsizetype language = languageDirectories + resourceIndex * 24;
            const qsizetype entry = dataEntries + resourceIndex * 16;
            put32(section, directory + 16 + itemIndex * 8, identifier);
            put32(section, directory + 20 + itemIndex * 8,
                  0x80000000u | static_cast<quint32>(language));
            put16(section, language + 14, 1);
            put32(section, language + 16, 0x409);
            put32(section, language + 20, static_cast<quint32>(entry));
            const qsizetype at = alignUp(section.size(), 4);
            section.resize(at);
            section.append(data);
            put32(section, entry, static_cast<quint32>(resourceAddress + at));
            put32(section, entry + 4, static_cast<quint32>(data.size()));
            file.dataEntries[{type, identifier}] = resourceStart + entry;
            ++itemIndex;
            ++resourceIndex;
        }
        ++typeIndex;
    }
    const qsizetype rawSize = alignUp(section.size(), 0x200);

    QByteArray &bytes = file.bytes;
    bytes = QByteArray(resourceStart, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put32(bytes, newHeaderPointer, 0x40);
    bytes.replace(0x40, 4, QByteArray("PE\0\0", 4));
    const qsizetype coff = 0x44;
    put16(bytes, coff, 0x14C);        // i386
    put16(bytes, coff + 2, 1);        // one section
    put16(bytes, coff + 16, 224);     // optional header with 16 directories
    put16(bytes, coff + 18, 0x2102);  // executable, 32-bit, library
    const qsizetype optional = coff + 20;
    put16(bytes, optional, 0x10B);
    put32(bytes, optional + 28, 0x10000000);  // image base
    put32(bytes, optional + 32, 0x1000);      // section alignment
    put32(bytes, optional + 36, 0x200);       // file alignment
    put16(bytes, optional + 40, 4);
    put32(bytes, optional + 56, static_cast<quint32>(alignUp(resourceAddress + rawSize, 0x1000)));
    put32(bytes, optional + 60, resourceStart);  // size of headers
    put16(bytes, optional + 68, 2);              // GUI subsystem
    put32(bytes, optional + 92, 16);
    put32(bytes, optional + 96 + 2 * 8, resourceAddress);
    put32(bytes, optional + 96 + 2 * 8 + 4, static_cast<quint32>(section.size()));
    const qsizetype header = optional + 224;
    bytes.replace(header, 6, QByteArray(".rsrc\0", 6));
    put32(bytes, header + 8, static_cast<quint32>(section.size()));
    put32(bytes, header + 12, resourceAddress);
    put32(bytes, header + 16, static_cast<quint32>(rawSize));
    put32(bytes, header + 20, resourceStart);
    put32(bytes, header + 36, 0x40000040);  // initialised data, readable
    section.resize(rawSize);
    bytes.append(section);
    return file;
}

bool PeBuilder::write(const QString &path) const {
    QFile file(path);
    const QByteArray bytes = build().bytes;
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace korvex::test
