/*
 * Checks the option store from file bytes to lookup: how paths are split and matched, where nodes
 * are inserted, what the getters return, which malformed entries end loading, and which file is
 * opened. Most tests build a file image with OptionFileBuilder, load it through loadBytes and ask
 * the store by path. Malformed input is put together from u32 and pathBytes. Tests that depend on
 * the current folder change it through InFolder, which puts it back.
 */
#include "config/optionfile.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>

#include <algorithm>
#include <random>

#include "config/optionnode.h"
#include "config/optionpath.h"
#include "config/optionstore.h"
#include "optionfilefixture.h"

namespace korvex::config {
namespace {

using test::loadBytes;
using test::OptionFileBuilder;

// A path that is missing or holds another type gives 0xFFFFFFFF, because getDWord then leaves the
// variable alone. Expected numbers in these tests therefore stay clear of that value.
uint32_t dwordAt(const OPTION_FILE &store, const std::string &path) {
    uint32_t value = 0xFFFFFFFF;
    store.getDWord(path, &value);
    return value;
}

// Follows the sibling links, so the result shows the stored order as well as the names.
std::vector<std::string> childNames(const OPTION_NODE &node) {
    std::vector<std::string> names;
    for (const OPTION_NODE *child = node.firstChild(); child != nullptr;
         child = child->nextSibling()) {
        names.push_back(child->name());
    }
    return names;
}

struct Lookup {
    const char *path;
    uint32_t type;  // 0: not found
};

TEST(OptionFileLookupTest, PathFormsNameTheSameNodes) {
    // "ROOTS\\x" counts as already qualified because it starts with "ROOT", so its first component
    // is dropped and the value ends up in x directly below the root.
    const auto store = loadBytes(OptionFileBuilder()
                                     .entry("a\\b\\c", ODS_DWord(1))
                                     .entry("ROOTS\\x", ODS_DWord(2))
                                     .entry("root/y", ODS_DWord(3))
                                     .bytes());
    // Backslash, dot and slash all separate components, and case is ignored. Inner nodes that were
    // made on the way, such as a\b, hold an empty value and are found as such. A name is looked
    // for at its own level alone, so "b" fails although a\b exists, and an empty component or an
    // empty path matches nothing.
    for (const Lookup &lookup :
         {Lookup{"a\\b\\c", ODS_TYPE_DWORD}, Lookup{"a.b/c", ODS_TYPE_DWORD},
          Lookup{"A/B.C", ODS_TYPE_DWORD}, Lookup{"ROOT\\a\\b\\c", ODS_TYPE_DWORD},
          Lookup{"rOoT.a.b.c", ODS_TYPE_DWORD}, Lookup{"a\\b", ODS_TYPE_EMPTY},
          Lookup{"ROOT", ODS_TYPE_EMPTY}, Lookup{"root", ODS_TYPE_EMPTY},
          // Qualified by its first four characters, but no component is "ROOTS".
          Lookup{"ROOTS\\x", 0}, Lookup{"x", ODS_TYPE_DWORD}, Lookup{"root\\x", ODS_TYPE_DWORD},
          Lookup{"y", ODS_TYPE_DWORD}, Lookup{"a\\b\\c\\d", 0}, Lookup{"b", 0}, Lookup{"a\\\\b", 0},
          Lookup{"", 0}}) {
        EXPECT_EQ(store->findValue(lookup.path, nullptr), lookup.type) << lookup.path;
    }
    EXPECT_EQ(dwordAt(*store, "a.b/c"), 1u);
    EXPECT_EQ(dwordAt(*store, "x"), 2u);
    EXPECT_EQ(dwordAt(*store, "ROOT.y"), 3u);
}

TEST(OptionFileLookupTest, RootTakesTheStoredNameAndValue) {
    // The root is called Korvex here, and an entry may be stored with or without that name in
    // front; both land directly below the root.
    const auto store = loadBytes(OptionFileBuilder("Korvex", std::make_unique<ODS_DWord>(42))
                                     .entry("Korvex\\x", ODS_DWord(1))
                                     .entry("y", ODS_DWord(2))
                                     .bytes());
    EXPECT_EQ(store->root().name(), "Korvex");
    EXPECT_EQ(dwordAt(*store, "KORVEX"), 42u);
    EXPECT_EQ(dwordAt(*store, "x"), 1u);
    EXPECT_EQ(dwordAt(*store, "korvex.y"), 2u);
    // Relative paths are inserted below the root under whatever it is called.
    EXPECT_EQ(childNames(store->root()), (std::vector<std::string>{"x", "y"}));
    // "ROOT" is no fixed alias: once the root has another name, it finds nothing.
    EXPECT_EQ(store->findValue("ROOT", nullptr), 0u);
}

TEST(OptionFileInsertTest, SiblingsStandInFoldedNameOrderWithBackLinks) {
    const auto store = loadBytes(OptionFileBuilder()
                                     .entry("B", ODS_DWord(1))
                                     .entry("a", ODS_DWord(2))
                                     .entry("c", ODS_DWord(3))
                                     .entry("_", ODS_DWord(4))
                                     .entry("Tools", ODS_DWord(5))
                                     .entry("tools", ODS_DWord(6))
                                     .bytes());
    const OPTION_NODE &root = store->root();
    // "_" comes before "a", which shows that names are folded to lower case for sorting; in upper
    // case the letters would come first. "tools" found the node "Tools", so the first spelling
    // stays while the later value, 6, replaces the 5.
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"_", "a", "B", "c", "Tools"}));
    EXPECT_EQ(dwordAt(*store, "TOOLS"), 6u);
    EXPECT_EQ(root.backLink(), nullptr);
    // The first child links back to its parent and each later one to the sibling before it, so the
    // walk starts with the root as the previous node.
    const OPTION_NODE *previous = &root;
    for (const OPTION_NODE *child = root.firstChild(); child != nullptr;
         child = child->nextSibling()) {
        EXPECT_EQ(child->backLink(), previous) << child->name();
        previous = child;
    }
}

TEST(OptionFileInsertTest, LaterEntryForAnInnerNodeKeepsItsChildren) {
    // The first entry creates x as an inner node on the way to y. The second entry then replaces
    // the value of x, and must not replace the node, or y would be lost.
    const auto store = loadBytes(
        OptionFileBuilder().entry("x\\y", ODS_DWord(1)).entry("x", ODS_String("later")).bytes());
    std::string text;
    EXPECT_EQ(store->getString("x", &text), ODS_TYPE_STRING);
    EXPECT_EQ(text, "later");
    EXPECT_EQ(dwordAt(*store, "x\\y"), 1u);
}

TEST(OptionFileInsertTest, InsertValueTakesACopy) {
    // With neither file to load, the store begins with a bare root and can still be filled by
    // hand.
    OPTION_FILE store("no such file, and no default.qwc in this folder");
    ODS_String value("first");
    store.insertValue("one\\two", value);
    // The qualified and the relative path have to meet in the same node "one", which the list of
    // its children confirms below.
    store.insertValue("ROOT.one.three", ODS_Bool(1));
    std::string text;
    ASSERT_EQ(store.getString("one/two", &text), ODS_TYPE_STRING);
    EXPECT_EQ(text, "first");
    EXPECT_EQ(childNames(*store.root().child("one")), (std::vector<std::string>{"three", "two"}));
}

// Lookups use the index; they must find what a walk of the sibling list finds.
TEST(OptionNodeTest, IndexAgreesWithTheSiblingWalk) {
    OPTION_NODE root("ROOT", std::make_unique<OPTION_DATA_STRUCTURE>());
    // A fixed seed gives the same names on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Upper and lower case of the same letters test the folding. The characters [, _ and ` lie
    // between Z and a in ASCII, where a comparison that folds the other way would sort
    // differently.
    const std::string letters = "aAbBzZ_[`~09 ";
    std::vector<std::string> names;
    // Names of one to four characters from so small a set repeat or differ just in case, and such
    // names have to share one node.
    for (int index = 0; index < 400; ++index) {
        std::string name;
        for (int length = 1 + static_cast<int>(random() % 4); length > 0; --length) {
            name += letters[random() % letters.size()];
        }
        names.push_back(name);
        root.insert("ROOT\\" + name, ODS_DWord(static_cast<uint32_t>(index)));
    }
    std::string previousFolded;
    for (const OPTION_NODE *child = root.firstChild(); child != nullptr;
         child = child->nextSibling()) {
        // Strictly less, so this checks the order and also that no two siblings have the same
        // folded name.
        EXPECT_LT(previousFolded, foldName(child->name()));
        previousFolded = foldName(child->name());
    }
    for (const std::string &name : names) {
        const OPTION_NODE *walked = root.firstChild();
        // The node may carry another spelling than the name looked for, which is why the walk
        // compares with namesEqual.
        while (walked != nullptr && !namesEqual(walked->name(), name)) {
            walked = walked->nextSibling();
        }
        ASSERT_NE(walked, nullptr);
        EXPECT_EQ(root.child(name), walked) << name;
    }
    EXPECT_EQ(root.child("not there"), nullptr);
}

TEST(OptionFileGetterTest, ReturnTheTypeAndLeaveOutUnchangedOtherwise) {
    const auto store = loadBytes(OptionFileBuilder()
                                     .entry("flag", ODS_Bool(1))
                                     .entry("number", ODS_DWord(7))
                                     .entry("text", ODS_String(std::string("up\0to", 5)))
                                     .entry("bytes", ODS_Unknown({0x11, 0xF1, 0xFF}))
                                     .bytes());
    // The starting contents differ from what is stored, so a getter that reports success without
    // writing is noticed.
    uint8_t flag = 9;
    uint32_t number = 9;
    std::string text = "old";
    std::vector<uint8_t> bytes{1};

    EXPECT_EQ(store->getBool("flag", &flag), ODS_TYPE_BOOL);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(store->getDWord("number", &number), ODS_TYPE_DWORD);
    EXPECT_EQ(number, 7u);
    EXPECT_EQ(store->getString("text", &text), ODS_TYPE_STRING);
    // Five characters are stored, but the text ends at the first zero.
    EXPECT_EQ(text, "up");
    EXPECT_EQ(store->getUnknown("bytes", &bytes), ODS_TYPE_UNKNOWN);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x11, 0xF1, 0xFF}));

    // Tries each getter on the values of the other types, on a missing path and on the root, whose
    // value is empty. A mismatch returns 0, not the type that was found, so a caller can test the
    // result alone.
    for (const char *path : {"flag", "number", "text", "bytes", "missing", "ROOT"}) {
        const std::string name(path);
        if (name != "flag") {
            EXPECT_EQ(store->getBool(path, &flag), 0u) << path;
        }
        if (name != "number") {
            EXPECT_EQ(store->getDWord(path, &number), 0u) << path;
        }
        if (name != "text") {
            EXPECT_EQ(store->getString(path, &text), 0u) << path;
        }
        if (name != "bytes") {
            EXPECT_EQ(store->getUnknown(path, &bytes), 0u) << path;
        }
    }
    // Still the values from the successful calls, after all the refused ones.
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(number, 7u);
    EXPECT_EQ(text, "up");
    EXPECT_EQ(bytes.size(), 3u);

    // The getters treat a null target as a failure even when path and type match. findValue
    // differs: with null it still returns the type, which other tests use to ask whether a path
    // exists.
    EXPECT_EQ(store->getBool("flag", nullptr), 0u);
    EXPECT_EQ(store->getDWord("number", nullptr), 0u);
    EXPECT_EQ(store->getString("text", nullptr), 0u);
    EXPECT_EQ(store->getUnknown("bytes", nullptr), 0u);
}

TEST(OptionFileGetterTest, FindValueHandsOverAnIndependentCopy) {
    const auto store = loadBytes(OptionFileBuilder().entry("number", ODS_DWord(7)).bytes());
    std::unique_ptr<OPTION_DATA_STRUCTURE> copy;
    EXPECT_EQ(store->findValue("number", &copy), ODS_TYPE_DWORD);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(dynamic_cast<const ODS_DWord &>(*copy).value(), 7u);
    // A different address shows that the caller owns its own copy, which can outlive or replace
    // the stored value freely.
    EXPECT_NE(copy.get(), store->root().child("number")->value());

    auto kept = std::make_unique<ODS_Bool>(1);
    // The address is remembered so that the check after the failed lookup can tell whether the
    // pointer still holds the very same object.
    const auto *keptAddress = kept.get();
    copy = std::move(kept);
    EXPECT_EQ(store->findValue("missing", &copy), 0u);
    EXPECT_EQ(copy.get(), keptAddress);
}

// Joins byte vectors so that an entry can be written as a sum in the order of its fields: path,
// type, length, data.
std::vector<uint8_t> operator+(std::vector<uint8_t> first, const std::vector<uint8_t> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Low byte first, whatever the machine's own order: 5000 is 0x1388 and gives 88 13 00 00.
std::vector<uint8_t> u32(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

// A path is stored as its length and its characters without a closing zero, so "x" becomes 01 00
// 00 00 78.
std::vector<uint8_t> pathBytes(const std::string &path) {
    return u32(static_cast<uint32_t>(path.size())) + std::vector<uint8_t>(path.begin(), path.end());
}

struct Ending {
    const char *name;
    std::vector<uint8_t> tail;  // put between the entry "before" and the entry "after"
    bool afterLoads;
};

class OptionFileEndingTest : public ::testing::TestWithParam<Ending> {};

TEST_P(OptionFileEndingTest, EntriesBeforeStayAndLoadingGoesOnOnlyWhereItMay) {
    const std::vector<uint8_t> after = OptionFileBuilder().entry("after", ODS_DWord(2)).bytes();
    // Skips 22 bytes: 6 of header, 4 of name length, 4 for "ROOT" and 8 for the type and length of
    // the empty root value. What remains is the entry "after" alone.
    const std::vector<uint8_t> afterEntry(after.begin() + 22, after.end());  // past the root
    const auto bytes =
        OptionFileBuilder().entry("before", ODS_DWord(1)).raw(GetParam().tail).bytes() + afterEntry;
    const auto store = loadBytes(bytes);
    EXPECT_EQ(dwordAt(*store, "before"), 1u);
    // The entry behind the tail is itself well formed, so whether it is found shows if loading
    // went on or stopped at the tail.
    EXPECT_EQ(store->findValue("after", nullptr) != 0, GetParam().afterLoads);
}

const std::string k194(194, 'p');  // "ROOT\" in front makes 199
// The limit applies to the path with its root name: 5 + 194 = 199 characters load, 200 do not,
// whether "ROOT\" was stored or added. DWordOverFour and BoolOverFour bring at least as many bytes
// as they claim, so they fail for their size and not for running out. An entry that is refused
// ends the loading, while an empty value with two extra bytes is passed over and loading
// continues.
INSTANTIATE_TEST_SUITE_P(
    Entries, OptionFileEndingTest,
    ::testing::Values(
        Ending{"Nothing", {}, true}, Ending{"EndMarker", pathBytes("") + u32(0) + u32(0), false},
        Ending{"TypeNine", pathBytes("nine") + u32(9) + u32(0), false},
        Ending{"LongestPath", pathBytes(k194) + u32(1) + u32(0), true},
        Ending{"PathTooLong", pathBytes(k194 + "q") + u32(1) + u32(0), false},
        Ending{"QualifiedPathTooLong", pathBytes("ROOT\\" + k194 + "q") + u32(1) + u32(0), false},
        Ending{"PathPastEnd", u32(5000) + pathBytes("x"), false},
        Ending{"DataPastEnd", pathBytes("u") + u32(ODS_TYPE_UNKNOWN) + u32(100000), false},
        Ending{"StringPastEnd", pathBytes("s") + u32(ODS_TYPE_STRING) + u32(0xFFFFFFFF), false},
        Ending{"DWordOverFour", pathBytes("d") + u32(ODS_TYPE_DWORD) + u32(8) + u32(1) + u32(1),
               false},
        Ending{"BoolOverFour", pathBytes("b") + u32(ODS_TYPE_BOOL) + u32(5) + u32(1) + u32(1),
               false},
        Ending{"StringWithoutZero", pathBytes("s") + u32(ODS_TYPE_STRING) + u32(2) + u32(0x6161),
               false},
        Ending{"EmptyWithData",
               pathBytes("e") + u32(ODS_TYPE_EMPTY) + u32(2) + std::vector<uint8_t>{0x12, 0x12},
               true}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(OptionFileLoadTest, EmptyStringAndZeroInPathReadAsStored) {
    // A string of length 1 holds just its zero and reads as "", which must still overwrite the old
    // text. The second path is stored with 8 characters but ends at its zero, so its node is
    // called "cut".
    const auto store = loadBytes(
        OptionFileBuilder()
            .raw(pathBytes("empty") + u32(ODS_TYPE_STRING) + u32(1) + std::vector<uint8_t>{0})
            .raw(pathBytes(std::string("cut\0here", 8)) + u32(ODS_TYPE_DWORD) + u32(4) + u32(3))
            .bytes());
    std::string text = "old";
    EXPECT_EQ(store->getString("empty", &text), ODS_TYPE_STRING);
    EXPECT_EQ(text, "");
    EXPECT_EQ(dwordAt(*store, "cut"), 3u);
}

TEST(OptionFileLoadTest, ShortFilesLeaveOnlyTheRoot) {
    const auto full = OptionFileBuilder("Name", std::make_unique<ODS_DWord>(5)).bytes();
    // The file is cut after so many bytes. At 12 the name is only half there and the root keeps
    // its default name; at 14 the name is complete and is kept although no value follows; at 25
    // the value lacks its last byte and stays empty. Only all 26 bytes give the stored number.
    struct Case {
        size_t length;
        const char *rootName;
        uint32_t rootType;
    };
    // 6 header bytes, 4 + 4 name bytes, then the 12-byte value.
    for (const Case &c : {Case{0, "ROOT", ODS_TYPE_EMPTY}, Case{5, "ROOT", ODS_TYPE_EMPTY},
                          Case{12, "ROOT", ODS_TYPE_EMPTY}, Case{14, "Name", ODS_TYPE_EMPTY},
                          Case{25, "Name", ODS_TYPE_EMPTY}, Case{26, "Name", ODS_TYPE_DWORD}}) {
        ASSERT_EQ(full.size(), 26u);
        const auto store = loadBytes(
            std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(c.length)));
        EXPECT_EQ(store->root().name(), c.rootName) << c.length;
        EXPECT_EQ(store->findValue(c.rootName, nullptr), c.rootType) << c.length;
        EXPECT_EQ(store->root().firstChild(), nullptr);
    }
    const auto store = loadBytes(full);
    // The version is the second half of the 6 header bytes.
    EXPECT_EQ(store->header().version, (std::array<uint8_t, 3>{'0', '0', '1'}));
}

TEST(OptionFileLoadTest, RootValueOfTypeNineEndsLoading) {
    // The entry x is complete and valid, so its absence below shows that loading stopped at the
    // root value. The name was read before that and stays.
    const std::vector<uint8_t> bytes = std::vector<uint8_t>{0, 0, 0, '0', '0', '1'} +
                                       pathBytes("R") + u32(9) + u32(0) + pathBytes("x") + u32(4) +
                                       u32(4) + u32(1);
    const auto store = loadBytes(bytes);
    EXPECT_EQ(store->root().name(), "R");
    EXPECT_EQ(store->findValue("R", nullptr), ODS_TYPE_EMPTY);
    EXPECT_EQ(store->findValue("x", nullptr), 0u);
}

// Restores the working folder the test changed.
class InFolder {
public:
    // The old folder is taken in the initializer, before the body changes it.
    explicit InFolder(const std::filesystem::path &folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // Runs as well when a failed ASSERT leaves the test early, so later tests start in the usual
    // folder.
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

TEST(OptionFileFindTest, NamedFileFirstThenDefaultInTheCurrentFolder) {
    test::TemporaryFolder folder;
    OptionFileBuilder().entry("which", ODS_String("default")).saveTo(folder.file("default.qwc"));
    OptionFileBuilder().entry("which", ODS_String("named")).saveTo(folder.file("named.qwc"));
    // Declared after the temporary folder and so destroyed before it: the process has moved out by
    // the time that folder object goes away.
    const InFolder inFolder(folder.path());

    struct Case {
        const char *fileName;
        const char *which;
    };
    // A name that does not exist and an empty name both fall back to default.qwc, while an
    // existing named file wins over it.
    for (const Case &c :
         {Case{"named.qwc", "named"}, Case{"missing.qwc", "default"}, Case{"", "default"}}) {
        const OPTION_FILE store(c.fileName);
        std::string which;
        EXPECT_EQ(store.getString("which", &which), ODS_TYPE_STRING) << c.fileName;
        EXPECT_EQ(which, c.which) << c.fileName;
    }

    std::filesystem::remove(folder.file("default.qwc"));
    // The name exists but cannot be read as a file, so the store has to end up with the bare root,
    // as if nothing were there.
    std::filesystem::create_directory(folder.file("default.qwc"));  // not a file to read
    const OPTION_FILE nothing("missing.qwc");
    EXPECT_EQ(nothing.root().name(), "ROOT");
    EXPECT_EQ(nothing.findValue("ROOT", nullptr), ODS_TYPE_EMPTY);
    EXPECT_EQ(nothing.root().firstChild(), nullptr);
}

TEST(OptionFileFindTest, StoreLoadsOnceFromTheCurrentFolder) {
    test::TemporaryFolder folder;
    OptionFileBuilder()
        .entry("control panel\\command line", ODS_String("-q 1"))
        .saveTo(folder.file("default.qwc"));
    OptionStore store;
    OPTION_FILE *first = nullptr;
    {
        const InFolder inFolder(folder.path());
        // The first call to file() does the loading, so it has to happen while the folder is
        // current; constructing the store above read nothing.
        first = &store.file();
    }
    // The working folder is back to the old one by now, yet the same object is returned, so the
    // store does not look for the file again.
    EXPECT_EQ(&store.file(), first);
    std::string commandLine;
    EXPECT_EQ(store.file().getString("control panel\\command line", &commandLine), ODS_TYPE_STRING);
    EXPECT_EQ(commandLine, "-q 1");
    // Another store is a store of its own, read from where it is first asked for.
    OptionStore other;
    EXPECT_NE(&other.file(), first);
    // This store is asked for the first time outside the temporary folder, so it does not find the
    // option that the first one loaded.
    EXPECT_NE(other.file().getString("control panel\\command line", &commandLine), ODS_TYPE_STRING);
}

}  // namespace
}  // namespace korvex::config
