#include "peresources/peresourcereader.h"

#include "peresources/bytereader.h"
#include "peresources/dibdecoder.h"
#include "platform/system/regularfile.h"

namespace korvex::peresources {

namespace {

constexpr quint32 bitmapType = 2;
constexpr quint32 stringTableType = 6;
constexpr int stringsPerTable = 16;

constexpr qsizetype newHeaderPointer = 0x3C;
constexpr qsizetype coffHeaderSize = 20;
constexpr qsizetype sectionHeaderSize = 40;
constexpr int maximumSections = 96;
constexpr quint16 pe32Magic = 0x10B;
constexpr quint16 pe32PlusMagic = 0x20B;
constexpr quint32 resourceDirectoryIndex = 2;

constexpr qsizetype directoryHeaderSize = 16;
constexpr qsizetype directoryEntrySize = 8;
constexpr qsizetype dataEntrySize = 16;
constexpr quint32 highBit = 0x80000000u;
// Far more than any branding library holds; bounds the work a crafted directory can cause.
constexpr int maximumEntries = 8192;

struct Section {
    quint32 virtualAddress;
    qsizetype fileOffset;
    qsizetype fileSize;
};

struct DirectoryEntry {
    quint32 identifier;
    bool named;
    bool subdirectory;
    qsizetype target;  // relative to the resource directory's start
};

// Reads the resource tree: type, then identifier, then language; only numbered entries count.
class ResourceTree {
public:
    ResourceTree(const ByteReader &reader, qsizetype start, qsizetype size)
        : reader_(reader), start_(start), size_(size) {}

    std::optional<std::vector<DirectoryEntry>> entries(qsizetype directory) {
        const auto named = reader_.u16(start_ + directory + 12);
        const auto numbered = reader_.u16(start_ + directory + 14);
        if (directory < 0 || directory > size_ - directoryHeaderSize || !named || !numbered) {
            return std::nullopt;
        }
        const qsizetype count = *named + *numbered;
        budget_ -= static_cast<int>(count);
        const qsizetype first = directory + directoryHeaderSize;
        if (budget_ < 0 || count * directoryEntrySize > size_ - first) {
            return std::nullopt;
        }
        std::vector<DirectoryEntry> result;
        for (qsizetype index = 0; index < count; ++index) {
            const qsizetype entry = start_ + first + index * directoryEntrySize;
            const quint32 name = *reader_.u32(entry);
            const quint32 target = *reader_.u32(entry + 4);
            result.push_back({name, (name & highBit) != 0, (target & highBit) != 0,
                              static_cast<qsizetype>(target & ~highBit)});
        }
        return result;
    }

    // The data entry's address and size, when the entry is a data entry inside the tree.
    std::optional<std::pair<quint32, quint32>> data(const DirectoryEntry &entry) const {
        if (entry.subdirectory || entry.target > size_ - dataEntrySize) {
            return std::nullopt;
        }
        return std::make_pair(*reader_.u32(start_ + entry.target),
                              *reader_.u32(start_ + entry.target + 4));
    }

private:
    const ByteReader &reader_;
    qsizetype start_;
    qsizetype size_;
    int budget_ = maximumEntries;
};

std::optional<qsizetype> fileOffset(const std::vector<Section> &sections, quint32 address,
                                    quint32 size) {
    for (const Section &section : sections) {
        if (address < section.virtualAddress) {
            continue;
        }
        const qsizetype into = address - section.virtualAddress;
        if (into <= section.fileSize && size <= section.fileSize - into) {
            return section.fileOffset + into;
        }
    }
    return std::nullopt;
}

}  // namespace

bool PeResourceReader::open(const QString &path) {
    // Whatever sits under the library's name: a FIFO must not block the reader.
    platform::UniqueFd fd;
    struct stat status {};
    std::string bytes;
    if (platform::openRegularFile(path.toStdString(), maximumFileSize, fd, status) != 0 ||
        platform::readWholeFile(fd.get(), maximumFileSize, bytes) != 0) {
        return false;
    }
    return load(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

bool PeResourceReader::load(const QByteArray &bytes) {
    bytes_.clear();
    resources_.clear();
    if (bytes.size() > maximumFileSize) {
        return false;
    }
    bytes_ = bytes;
    const ByteReader reader(bytes_);
    const auto newHeader = reader.u32(newHeaderPointer);
    if (!bytes_.startsWith("MZ") || !newHeader) {
        return false;
    }
    const qsizetype coff = static_cast<qsizetype>(*newHeader) + 4;
    const auto signature = reader.u32(coff - 4);
    const auto sectionCount = reader.u16(coff + 2);
    const auto optionalSize = reader.u16(coff + 16);
    const qsizetype optional = coff + coffHeaderSize;
    const auto magic = reader.u16(optional);
    if (!signature || *signature != 0x00004550u || !sectionCount || !optionalSize || !magic ||
        *sectionCount > maximumSections || (*magic != pe32Magic && *magic != pe32PlusMagic)) {
        return false;
    }
    const qsizetype directories = optional + (*magic == pe32Magic ? 96 : 112);
    const auto directoryCount = reader.u32(directories - 4);
    const qsizetype resourceDirectory = directories + resourceDirectoryIndex * 8;
    const auto resourceAddress = reader.u32(resourceDirectory);
    if (!directoryCount || *directoryCount <= resourceDirectoryIndex || !resourceAddress ||
        resourceDirectory + 8 > optional + *optionalSize || *resourceAddress == 0) {
        return false;
    }
    if (!indexResources(optional + *optionalSize, *sectionCount, *resourceAddress)) {
        bytes_.clear();
        resources_.clear();
        return false;
    }
    return true;
}

bool PeResourceReader::indexResources(qsizetype sectionTable, int sectionCount,
                                      quint32 resourceAddress) {
    const ByteReader reader(bytes_);
    if (!reader.contains(sectionTable, sectionCount * sectionHeaderSize)) {
        return false;
    }
    std::vector<Section> sections;
    for (int index = 0; index < sectionCount; ++index) {
        const qsizetype header = sectionTable + index * sectionHeaderSize;
        const quint32 address = *reader.u32(header + 12);
        const qsizetype rawSize = *reader.u32(header + 16);
        const qsizetype rawOffset = *reader.u32(header + 20);
        if (rawOffset < reader.size()) {
            sections.push_back({address, rawOffset, std::min(rawSize, reader.size() - rawOffset)});
        }
    }
    // The resource directory's offsets count from its start and may reach to its section's end.
    std::optional<qsizetype> start;
    qsizetype size = 0;
    for (const Section &section : sections) {
        if (const auto offset = fileOffset({section}, resourceAddress, 0)) {
            start = offset;
            size = section.fileOffset + section.fileSize - *offset;
            break;
        }
    }
    if (!start) {
        return false;
    }

    ResourceTree tree(reader, *start, size);
    const auto types = tree.entries(0);
    if (!types) {
        return false;
    }
    for (const DirectoryEntry &type : *types) {
        if (type.named || !type.subdirectory) {
            continue;
        }
        const auto identifiers = tree.entries(type.target);
        if (!identifiers) {
            return false;
        }
        for (const DirectoryEntry &identifier : *identifiers) {
            if (identifier.named || !identifier.subdirectory) {
                continue;
            }
            const auto languages = tree.entries(identifier.target);
            if (!languages) {
                return false;
            }
            // Any language will do; the first one listed is taken.
            for (const DirectoryEntry &language : *languages) {
                const auto data = tree.data(language);
                const auto offset =
                    data ? fileOffset(sections, data->first, data->second) : std::nullopt;
                if (offset) {
                    resources_.try_emplace({type.identifier, identifier.identifier},
                                           Span{*offset, data->second});
                    break;
                }
            }
        }
    }
    return true;
}

std::optional<PeResourceReader::Span> PeResourceReader::resource(quint32 type,
                                                                 quint32 identifier) const {
    const auto found = resources_.find({type, identifier});
    if (found == resources_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<QString> PeResourceReader::string(quint32 entry) const {
    // Sixteen strings share one table, each a length in UTF-16 units followed by the units.
    const auto table = resource(stringTableType, (entry >> 4) + 1);
    if (!table || entry > 0xFFFF) {
        return std::nullopt;
    }
    const ByteReader reader(bytes_);
    qsizetype offset = table->offset;
    const qsizetype end = table->offset + table->size;
    for (int index = 0; index < stringsPerTable; ++index) {
        const auto length = offset + 2 <= end ? reader.u16(offset) : std::nullopt;
        if (!length || offset + 2 + *length * 2 > end) {
            return std::nullopt;
        }
        if (index == static_cast<int>(entry % stringsPerTable)) {
            if (*length == 0) {
                return std::nullopt;
            }
            QString text(*length, Qt::Uninitialized);
            for (int unit = 0; unit < *length; ++unit) {
                text[unit] = QChar(*reader.u16(offset + 2 + unit * 2));
            }
            return text;
        }
        offset += 2 + *length * 2;
    }
    return std::nullopt;
}

std::optional<QImage> PeResourceReader::bitmap(quint32 identifier) const {
    const auto data = resource(bitmapType, identifier);
    if (!data) {
        return std::nullopt;
    }
    return decodeDib(bytes_.mid(data->offset, data->size), maximumBitmapSide);
}

}  // namespace korvex::peresources
