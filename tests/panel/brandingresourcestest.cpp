#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "panel/brandingresources.h"
#include "pebuilder.h"
#include "peresources/peresourcereader.h"
#include "support/casename.h"

using korvex::panel::BrandingResources;
using korvex::peresources::PeResourceReader;
using korvex::test::PeBuilder;

namespace {

QString titleOf(const PeBuilder &builder) {
    PeResourceReader library;
    EXPECT_TRUE(library.load(builder.build().bytes));
    // A preset value shows whether title() clears its argument: the cases that expect an empty
    // title would otherwise get this text back.
    QString title = QStringLiteral("unchanged");
    BrandingResources(library).title(title);
    return title;
}

QImage filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Left half white (transparent), right half black (opaque).
QImage halfWhiteMask(int width, int height) {
    QImage mask = filled(width, height, qRgb(0, 0, 0));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            mask.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    return mask;
}

}  // namespace

struct TitleCase {
    const char *name;
    std::vector<std::pair<quint32, QString>> entries;
    QString title;
};

class TitleLookup : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleLookup, FindsTheKeyedEntry) {
    PeBuilder builder;
    for (const auto &[entry, text] : GetParam().entries) {
        builder.addString(entry, text);
    }
    EXPECT_EQ(titleOf(builder), GetParam().title);
}

// Includes the separating space, so it is 9 characters long.
const QString key = QStringLiteral("0A97F015 ");

// Entries are read from 1 upwards until one is missing: with 1, 2 and 4 present, the title in 4 is
// never reached. An entry is cut to 199 characters before the key is removed, so 9 + 300
// characters leave 190 of the title. The euro sign has no Latin-1 code and turns into a question
// mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleLookup,
    testing::Values(
        TitleCase{"third entry", {{1, "A one"}, {2, "B two"}, {3, key + "My Panel"}}, "My Panel"},
        TitleCase{"after a gap", {{1, "A one"}, {2, "B two"}, {4, key + "My Panel"}}, ""},
        TitleCase{"numbering starts at one", {{0, key + "My Panel"}}, ""},
        TitleCase{"lower-case key", {{1, "0a97f015 My Panel"}}, ""},
        TitleCase{"entry without a space is passed over",
                  {{1, "0A97F015"}, {2, key + "Second"}},
                  "Second"},
        TitleCase{"first match wins", {{1, key + "One"}, {2, key + "Two"}}, "One"},
        TitleCase{"only the first space splits", {{1, key + "My  Panel "}}, "My  Panel "},
        TitleCase{"across string tables",
                  [] {
                      std::vector<std::pair<quint32, QString>> entries;
                      // Entries 1 to 39 must all exist, or the scan would stop before 40. Tables
                      // hold 16 entries each, so 40 lies in the third.
                      for (quint32 entry = 1; entry < 40; ++entry) {
                          entries.emplace_back(entry, QStringLiteral("K%1 x").arg(entry));
                      }
                      entries.emplace_back(40, key + "Far");
                      return entries;
                  }(),
                  "Far"},
        TitleCase{"read as Latin-1",
                  {{1, key + QString::fromUtf8("Caf\u00e9 \u20ac")}},
                  QString::fromUtf8("Caf\u00e9 ?")},
        TitleCase{"cut to the entry buffer",
                  {{1, key + QString(300, QLatin1Char('x'))}},
                  QString(199 - 9, QLatin1Char('x'))}),
    korvex::test::CaseName());

TEST(BrandingResources, LogoMaskMakesWhiteTransparent) {
    PeResourceReader library;
    ASSERT_TRUE(library.load(PeBuilder()
                                 .addBitmap(124, filled(8, 4, qRgb(200, 30, 40)))
                                 .addBitmap(156, halfWhiteMask(8, 4), 1)
                                 .build()
                                 .bytes));
    QImage logo;
    ASSERT_TRUE(BrandingResources(library).logo(logo));
    ASSERT_EQ(logo.size(), QSize(8, 4));
    // The mask is white in columns 0 to 3 and black in 4 to 7, so the pixels checked lie at the
    // corners of each half.
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(logo.pixel(3, 3)), 0);
    EXPECT_EQ(logo.pixel(4, 0), qRgba(200, 30, 40, 255));
    EXPECT_EQ(logo.pixel(7, 3), qRgba(200, 30, 40, 255));
}

TEST(BrandingResources, LogoWithoutMaskIsOpaque) {
    PeResourceReader library;
    // The logo itself is white, which shows that transparency comes from the mask and not from the
    // logo's own colour.
    ASSERT_TRUE(
        library.load(PeBuilder().addBitmap(124, filled(6, 6, qRgb(255, 255, 255))).build().bytes));
    QImage logo;
    ASSERT_TRUE(BrandingResources(library).logo(logo));
    EXPECT_EQ(logo.pixel(2, 2), qRgba(255, 255, 255, 255));
}

TEST(BrandingResources, SmallerMaskLeavesTheRestOpaque) {
    PeResourceReader library;
    ASSERT_TRUE(library.load(PeBuilder()
                                 .addBitmap(124, filled(10, 10, qRgb(1, 2, 3)))
                                 .addBitmap(156, filled(4, 4, qRgb(255, 255, 255)))
                                 .build()
                                 .bytes));
    QImage logo;
    ASSERT_TRUE(BrandingResources(library).logo(logo));
    EXPECT_EQ(qAlpha(logo.pixel(3, 3)), 0);
    // Column 4 is the first one outside the 4 by 4 mask. A mask stretched to the logo's size would
    // make this pixel transparent too.
    EXPECT_EQ(qAlpha(logo.pixel(4, 3)), 255);
    EXPECT_EQ(qAlpha(logo.pixel(9, 9)), 255);
}

TEST(BrandingResources, MaskAloneGivesNoLogo) {
    PeResourceReader library;
    ASSERT_TRUE(library.load(PeBuilder().addBitmap(156, halfWhiteMask(4, 4)).build().bytes));
    // Starts as a valid image, so the null check proves that a failed call resets it.
    QImage logo(3, 3, QImage::Format_RGB32);
    EXPECT_FALSE(BrandingResources(library).logo(logo));
    EXPECT_TRUE(logo.isNull());
}

// Every test gets its own three empty folders, removed with the fixture, so a library written by
// one test cannot be found by another.
class LibrarySearch : public testing::Test {
protected:
    QString folder(const char *name) const { return folders_.filePath(QLatin1String(name)); }
    void SetUp() override {
        ASSERT_TRUE(folders_.isValid());
        for (const char *name : {"program", "current", "windows"}) {
            ASSERT_TRUE(QDir().mkpath(folder(name)));
        }
    }
    // Holds both a title and a logo, so a library that is found can answer both queries. The title
    // also tells which folder it came from.
    static bool writeLibrary(const QString &inFolder, const QString &title) {
        return PeBuilder()
            .addString(1, QStringLiteral("0A97F015 ") + title)
            .addBitmap(124, filled(3, 3, qRgb(9, 9, 9)))
            .write(QDir(inFolder).filePath(QLatin1String(BrandingResources::libraryName)));
    }
    QStringList order() const { return {folder("program"), folder("current"), folder("windows")}; }

    QTemporaryDir folders_;
};

TEST_F(LibrarySearch, NoLibraryGivesNoTitleAndNoLogo) {
    BrandingResources branding(order());
    // Not empty at first, to show that a failed lookup clears the old title.
    QString title = QStringLiteral("x");
    QImage logo;
    EXPECT_FALSE(branding.title(title));
    EXPECT_TRUE(title.isEmpty());
    EXPECT_FALSE(branding.logo(logo));
}

TEST_F(LibrarySearch, WindowsFolderOnlyIsFound) {
    // The program and current folders exist but hold no library, so the search has to pass over
    // both.
    ASSERT_TRUE(writeLibrary(folder("windows"), QStringLiteral("From Windows")));
    BrandingResources branding(order());
    QString title;
    QImage logo;
    EXPECT_TRUE(branding.title(title));
    EXPECT_EQ(title, QStringLiteral("From Windows"));
    EXPECT_TRUE(branding.logo(logo));
}

TEST_F(LibrarySearch, ProgramFolderComesFirst) {
    ASSERT_TRUE(writeLibrary(folder("windows"), QStringLiteral("From Windows")));
    ASSERT_TRUE(writeLibrary(folder("current"), QStringLiteral("From Current")));
    ASSERT_TRUE(writeLibrary(folder("program"), QStringLiteral("From Program")));
    QString title;
    BrandingResources(order()).title(title);
    EXPECT_EQ(title, QStringLiteral("From Program"));
}

TEST_F(LibrarySearch, DamagedLibraryFallsThroughToTheNextPlace) {
    QFile damaged(QDir(folder("program")).filePath(QLatin1String(BrandingResources::libraryName)));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file has the right name and a proper beginning, but 100 bytes are too few to reach any
    // resources.
    damaged.write(PeBuilder().addString(1, QStringLiteral("x")).build().bytes.left(100));
    // Closing writes the buffered bytes to disk before the search opens the file.
    damaged.close();
    ASSERT_TRUE(writeLibrary(folder("windows"), QStringLiteral("From Windows")));
    QString title;
    BrandingResources(order()).title(title);
    EXPECT_EQ(title, QStringLiteral("From Windows"));
}

TEST_F(LibrarySearch, DefaultSearchEndsInTheWindowsFolder) {
    // Must be set before the default folders are worked out, as it points their last place at the
    // temporary folder.
    qputenv("KORVEX_WINDOWS_DIR", folder("windows").toLocal8Bit());
    ASSERT_TRUE(writeLibrary(folder("windows"), QStringLiteral("Default Search")));
    const QStringList folders = BrandingResources::defaultSearchFolders();
    // Stops the test here if the list is shorter, since the next line indexes into it.
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(folders[1], QDir::currentPath());
    QString title;
    BrandingResources().title(title);
    // Unset after the title has been read, so the lookup still sees the variable and later tests
    // do not.
    qunsetenv("KORVEX_WINDOWS_DIR");
    EXPECT_EQ(title, QStringLiteral("Default Search"));
}
