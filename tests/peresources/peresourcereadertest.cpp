#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "pebuilder.h"
#include "peresources/peresourcereader.h"
#include "support/casename.h"

using korvex::peresources::PeResourceReader;
using korvex::test::PeBuilder;

namespace {

void put32(QByteArray &bytes, qsizetype offset, quint32 value) {
    for (int index = 0; index < 4; ++index) {
        bytes[offset + index] = static_cast<char>((value >> (8 * index)) & 0xFF);
    }
}

QImage sampleImage(int colours) {
    const QRgb palette[] = {qRgb(255, 255, 255), qRgb(10, 20, 30),  qRgb(200, 40, 40),
                            qRgb(40, 200, 40),   qRgb(40, 40, 200), qRgb(250, 240, 0)};
    QImage image(5, 3, QImage::Format_RGB32);  // odd width: rows need padding
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, palette[(x + 2 * y) % colours]);
        }
    }
    return image;
}

PeBuilder::File sampleFile() {
    return PeBuilder()
        .addString(1, QStringLiteral("first"))
        .addString(17, QStringLiteral("second table"))
        .addBitmap(124, sampleImage(6))
        .build();
}

}  // namespace

TEST(PeResourceReader, ReadsStringsAcrossTables) {
    PeResourceReader reader;
    ASSERT_TRUE(reader.load(sampleFile().bytes));
    EXPECT_EQ(reader.string(1), QStringLiteral("first"));
    EXPECT_EQ(reader.string(17), QStringLiteral("second table"));
    EXPECT_FALSE(reader.string(2));   // empty slot in a present table
    EXPECT_FALSE(reader.string(40));  // table not present
    EXPECT_FALSE(reader.string(0x10001));
}

struct DibCase {
    int bitsPerPixel;
    int colours;
    bool topDown;
};

class DibDecoding : public testing::TestWithParam<DibCase> {};

TEST_P(DibDecoding, BitmapRoundTrips) {
    const DibCase dib = GetParam();
    const QImage original = sampleImage(dib.colours);
    PeResourceReader reader;
    ASSERT_TRUE(reader.load(
        PeBuilder().addBitmap(7, original, dib.bitsPerPixel, dib.topDown).build().bytes));
    const auto decoded = reader.bitmap(7);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->hasAlphaChannel());
    EXPECT_EQ(*decoded, original);
}

INSTANTIATE_TEST_SUITE_P(Formats, DibDecoding,
                         testing::Values(DibCase{1, 2, false}, DibCase{1, 2, true},
                                         DibCase{4, 6, false}, DibCase{4, 6, true},
                                         DibCase{8, 6, false}, DibCase{8, 6, true},
                                         DibCase{24, 6, false}, DibCase{24, 6, true},
                                         DibCase{32, 6, false}, DibCase{32, 6, true}));

TEST(PeResourceReader, RefusesBitmapsThatAreTooLargeOrShort) {
    QByteArray header = korvex::test::encodeDib(sampleImage(6), 24, false);
    QByteArray wide = header;
    put32(wide, 4, PeResourceReader::maximumBitmapSide + 1);
    QByteArray tall = header;
    put32(tall, 8, 100);  // more rows than the data holds
    QByteArray compressed = header;
    put32(compressed, 16, 1);
    QByteArray lowest = header;
    put32(lowest, 8, 0x80000000u);
    PeResourceReader reader;
    ASSERT_TRUE(reader.load(PeBuilder()
                                .addResource(PeBuilder::bitmapType, 1, wide)
                                .addResource(PeBuilder::bitmapType, 2, tall)
                                .addResource(PeBuilder::bitmapType, 3, compressed)
                                .addResource(PeBuilder::bitmapType, 4, header.left(30))
                                .addResource(PeBuilder::bitmapType, 5, lowest)
                                .build()
                                .bytes));
    for (quint32 identifier = 1; identifier <= 5; ++identifier) {
        EXPECT_FALSE(reader.bitmap(identifier)) << identifier;
    }
}

struct Damage {
    const char *name;
    void (*apply)(PeBuilder::File &file);
};

const Damage damages[] = {
    {"not a library", [](PeBuilder::File &file) { file.bytes[0] = 'X'; }},
    {"new header past the end",
     [](PeBuilder::File &file) { put32(file.bytes, PeBuilder::newHeaderPointer, 0x7FFFFFF0); }},
    {"directory loops to the root",
     [](PeBuilder::File &file) {
         put32(file.bytes, PeBuilder::resourceStart + 20, 0x80000000u);
         put32(file.bytes, PeBuilder::resourceStart + 28, 0x80000000u);
     }},
    {"subdirectory past the section",
     [](PeBuilder::File &file) { put32(file.bytes, PeBuilder::resourceStart + 20, 0xFFFFFFFFu); }},
    {"entry count beyond the section",
     [](PeBuilder::File &file) {
         file.bytes[PeBuilder::resourceStart + 14] = '\xFF';
         file.bytes[PeBuilder::resourceStart + 15] = '\xFF';
     }},
    {"data outside every section",
     [](PeBuilder::File &file) {
         for (const auto &[key, entry] : file.dataEntries) {
             put32(file.bytes, entry, 0x7FFFFF00);
         }
     }},
    {"data longer than the file",
     [](PeBuilder::File &file) {
         for (const auto &[key, entry] : file.dataEntries) {
             put32(file.bytes, entry + 4, 0xFFFFFFF0u);
         }
     }},
    {"truncated in the directory", [](PeBuilder::File &file) { file.bytes.truncate(0x210); }},
};

class DamagedLibrary : public testing::TestWithParam<Damage> {};

TEST_P(DamagedLibrary, YieldsNothing) {
    PeBuilder::File file = sampleFile();
    GetParam().apply(file);
    PeResourceReader reader;
    reader.load(file.bytes);
    EXPECT_FALSE(reader.string(1));
    EXPECT_FALSE(reader.string(17));
    EXPECT_FALSE(reader.bitmap(124));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedLibrary, testing::ValuesIn(damages),
                         korvex::test::CaseName());

TEST(PeResourceReader, EveryTruncationIsReadSafely) {
    // Each prefix either still holds a whole resource or yields none; the sanitizers watch the
    // reads.
    const PeBuilder::File file = sampleFile();
    const std::optional<QImage> whole = [&file] {
        PeResourceReader reader;
        reader.load(file.bytes);
        return reader.bitmap(124);
    }();
    ASSERT_TRUE(whole);
    for (qsizetype length = 0; length < file.bytes.size(); ++length) {
        PeResourceReader reader;
        reader.load(file.bytes.left(length));
        const auto bitmap = reader.bitmap(124);
        if (bitmap) {
            EXPECT_EQ(*bitmap, *whole) << length;
        }
        const auto text = reader.string(1);
        if (text) {
            EXPECT_EQ(*text, QStringLiteral("first")) << length;
        }
    }
}

TEST(PeResourceReader, RefusesOversizedFiles) {
    QByteArray bytes = sampleFile().bytes;
    bytes.resize(PeResourceReader::maximumFileSize + 1);
    PeResourceReader reader;
    EXPECT_FALSE(reader.load(bytes));
    EXPECT_FALSE(reader.string(1));
}

TEST(PeResourceReader, OpensOnlyRegularFilesWithoutBlocking) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fifo = folder.filePath(QStringLiteral("davode.rsx"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    PeResourceReader reader;
    for (const QString &path : {fifo, QStringLiteral("/dev/zero"), folder.path()}) {
        EXPECT_FALSE(reader.open(path)) << path.toStdString();
    }
    QFile file(folder.filePath(QStringLiteral("library.rsx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sampleFile().bytes);
    file.close();
    EXPECT_TRUE(reader.open(file.fileName()));
}
