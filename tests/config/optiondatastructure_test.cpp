/*
 * Checks how single option values are stored, read back, scrambled, created from a type code and
 * cloned. Most tests go through two helpers: written gives the exact bytes a value produces, and
 * readBack turns bytes into a value or null. With header and concat a test can spell out a layout
 * by hand, so reading is also tried on input that the classes would not write themselves. A stored
 * value is a type code, a length and then the data.
 */
#include "config/optiondatastructure.h"

#include <gtest/gtest.h>

#include <numeric>

#include "config/scramble.h"
#include "optionfilefixture.h"

namespace korvex::config {
namespace {

// Returns the complete stored form, type code and length included, by writing to a real file and
// reading that file again.
std::vector<uint8_t> written(const OPTION_DATA_STRUCTURE &value, bool scrambled) {
    test::TemporaryFolder folder;
    const std::string fileName = folder.file("value");
    auto file = OptionFileHandle::openForWriting(fileName);
    EXPECT_EQ(value.write(file.get(), scrambled), 1);
    // Closed before the file is read, so that no bytes are still waiting in the handle.
    EXPECT_TRUE(file->close());
    return test::readWholeFile(fileName);
}

// Reads a value the way the loader does: the type code chooses the class.
std::unique_ptr<OPTION_DATA_STRUCTURE> readBack(const std::vector<uint8_t> &bytes, bool scrambled) {
    auto file = OptionFileHandle::overBytes(bytes.data(), bytes.size());
    uint32_t code = 0;
    // The code is consumed here because a value's read starts at the length. Too few bytes for a
    // code give null, just like a read that fails later.
    if (!file->readU32(code)) {
        return nullptr;
    }
    auto value = createValue(code);
    return value->read(file.get(), scrambled) != 0 ? std::move(value) : nullptr;
}

// Two little-endian 32-bit numbers, of which only the low byte is filled in, so type and length
// must stay below 256. For example, header(5, 3) is 05 00 00 00 03 00 00 00.
std::vector<uint8_t> header(uint32_t type, uint32_t length) {
    return {static_cast<uint8_t>(type), 0, 0, 0, static_cast<uint8_t>(length), 0, 0, 0};
}

std::vector<uint8_t> concat(std::vector<uint8_t> first, const std::vector<uint8_t> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Numbers are stored low byte first, so 0x04030201 becomes 1, 2, 3, 4. A string's length counts
// its closing zero, which makes "ab" three bytes long.
TEST(OptionDataStructureTest, WritesTheLayoutEachClassStores) {
    EXPECT_EQ(written(OPTION_DATA_STRUCTURE(), false), header(ODS_TYPE_EMPTY, 0));
    EXPECT_EQ(written(ODS_Bool(1), false), concat(header(ODS_TYPE_BOOL, 1), {1}));
    EXPECT_EQ(written(ODS_DWord(0x04030201), false),
              concat(header(ODS_TYPE_DWORD, 4), {1, 2, 3, 4}));
    EXPECT_EQ(written(ODS_String("ab"), false), concat(header(ODS_TYPE_STRING, 3), {'a', 'b', 0}));
    EXPECT_EQ(written(ODS_Unknown({9, 8}), false), concat(header(ODS_TYPE_UNKNOWN, 2), {9, 8}));
    // A String made without text still carries the zero byte the format requires.
    EXPECT_EQ(written(ODS_String(), false), concat(header(ODS_TYPE_STRING, 1), {0}));
}

// The value is held by shared_ptr because test parameters have to be copyable.
struct RoundTrip {
    const char *name;
    std::shared_ptr<OPTION_DATA_STRUCTURE> value;
};

class OptionDataRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

// Compares the stored bytes, which covers type, length and data at once without needing an
// equality operator on the classes.
bool sameValue(const OPTION_DATA_STRUCTURE &left, const OPTION_DATA_STRUCTURE &right) {
    return written(left, false) == written(right, false);
}

TEST_P(OptionDataRoundTripTest, ReadsBackWhatItWrote) {
    const auto &value = *GetParam().value;
    for (const bool scrambled : {false, true}) {
        const auto bytes = written(value, scrambled);
        const auto read = readBack(bytes, scrambled);
        // Stops here on null, since the next lines dereference the result.
        ASSERT_NE(read, nullptr) << "scrambled " << scrambled;
        EXPECT_TRUE(sameValue(*read, value)) << "scrambled " << scrambled;
        EXPECT_EQ(read->length(), value.length());
    }
}

// A reader needs type and length before it can unscramble the data, so the first 8 bytes have to
// be the same in both forms.
TEST_P(OptionDataRoundTripTest, ScramblesTheDataButNeverTheHeader) {
    const auto &value = *GetParam().value;
    const auto plain = written(value, false);
    const auto scrambled = written(value, true);
    ASSERT_EQ(plain.size(), scrambled.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 8, scrambled.begin()));
    // Each data byte is compared by itself, because a single changed byte would already make the
    // whole vectors differ. The empty value has 8 bytes in total and skips the loop.
    for (size_t index = 8; index < plain.size(); ++index) {
        EXPECT_NE(plain[index], scrambled[index]) << "data byte " << index - 8;
    }
}

// BoolOther shows that a flag keeps its byte, 0x7F here, and is not turned into 1. EmptyText still
// has one data byte, its zero, while Empty has none. The names become part of the test names, so
// they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, OptionDataRoundTripTest,
    ::testing::Values(RoundTrip{"Empty", std::make_shared<OPTION_DATA_STRUCTURE>()},
                      RoundTrip{"BoolTrue", std::make_shared<ODS_Bool>(1)},
                      RoundTrip{"BoolOther", std::make_shared<ODS_Bool>(0x7F)},
                      RoundTrip{"DWord", std::make_shared<ODS_DWord>(0xDEADBEEF)},
                      RoundTrip{"String", std::make_shared<ODS_String>("-q 0 -i 1")},
                      RoundTrip{"EmptyText", std::make_shared<ODS_String>("")},
                      RoundTrip{"LongUnknown",
                                std::make_shared<ODS_Unknown>(std::vector<uint8_t>(100, 0x11))}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(ScrambleTest, IsItsOwnInverseAndRepeatsEvery33Bytes) {
    // Three key lengths make the key start over twice within one field.
    std::vector<uint8_t> field(3 * kScrambleKeyLength);
    std::iota(field.begin(), field.end(), 0);
    const auto original = field;
    scrambleField(field.data(), field.size());
    // Without this check a function that changes nothing would pass the one below.
    EXPECT_NE(field, original);
    scrambleField(field.data(), field.size());
    EXPECT_EQ(field, original);

    // Zeros make the key itself visible, so the repetition and the range of its bytes can be
    // checked on the output.
    std::vector<uint8_t> zeros(2 * kScrambleKeyLength, 0);
    scrambleField(zeros.data(), zeros.size());
    for (size_t index = 0; index < kScrambleKeyLength; ++index) {
        EXPECT_EQ(zeros[index], zeros[index + kScrambleKeyLength]);
        EXPECT_GE(zeros[index], 0x20);  // the key is printable ASCII
        EXPECT_LT(zeros[index], 0x7F);
    }
}

TEST(OptionDataStructureTest, ScrambledBytesReadPlainGiveAnotherValue) {
    // Nothing in the stored form tells a reader that it is scrambled. The header is plain and the
    // length fits, so the read succeeds and just the number is wrong.
    const auto read = readBack(written(ODS_DWord(5), true), false);
    ASSERT_NE(read, nullptr);
    EXPECT_NE(dynamic_cast<const ODS_DWord &>(*read).value(), 5u);
}

TEST(OptionDataStructureTest, ShortNumbersFillTheLowBytes) {
    // Two stored bytes, 34 12, give 0x1234 with the upper bytes zero. The length afterwards is the
    // 4 of the class, not the 2 that was stored.
    const auto dword = readBack(concat(header(ODS_TYPE_DWORD, 2), {0x34, 0x12}), false);
    ASSERT_NE(dword, nullptr);
    EXPECT_EQ(dynamic_cast<const ODS_DWord &>(*dword).value(), 0x1234u);
    EXPECT_EQ(dword->length(), 4u);

    // Four stored bytes land in a one-byte value without running past it.
    const auto wide = readBack(concat(header(ODS_TYPE_BOOL, 4), {0, 1, 1, 1}), false);
    ASSERT_NE(wide, nullptr);
    // The first of the four bytes is the value, so the ones after it must not show up here.
    EXPECT_EQ(dynamic_cast<const ODS_Bool &>(*wide).value(), 0);
    EXPECT_EQ(wide->length(), 1u);

    // A number without data is accepted and reads as 0.
    const auto none = readBack(header(ODS_TYPE_BOOL, 0), false);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(dynamic_cast<const ODS_Bool &>(*none).value(), 0);
}

TEST(OptionDataStructureTest, StringTextEndsAtItsFirstZero) {
    // The length of 4 takes in both zeros. text() stops at the first one, characters() leaves out
    // just the last, and writing puts back all four bytes.
    const auto read = readBack(concat(header(ODS_TYPE_STRING, 4), {'a', 0, 'b', 0}), false);
    ASSERT_NE(read, nullptr);
    const auto &text = dynamic_cast<const ODS_String &>(*read);
    EXPECT_EQ(text.text(), "a");
    EXPECT_EQ(text.characters(), std::string("a\0b", 3));
    EXPECT_EQ(written(text, false), concat(header(ODS_TYPE_STRING, 4), {'a', 0, 'b', 0}));
}

TEST(OptionDataStructureTest, AnEmptyValueClaimingDataIsPassedOverWhole) {
    // The length claims three bytes, the sevens, and 0xAA stands for whatever follows in the file.
    // Reading it next proves that the position moved past the claimed data and no further.
    const auto bytes = concat(header(ODS_TYPE_EMPTY, 3), {7, 7, 7, 0xAA});
    auto file = OptionFileHandle::overBytes(bytes.data(), bytes.size());
    uint32_t code = 0;
    // Takes the type code off first, as readBack does, since read expects to stand at the length.
    ASSERT_TRUE(file->readU32(code));
    OPTION_DATA_STRUCTURE value;
    ASSERT_NE(value.read(file.get(), false), 0);
    EXPECT_EQ(value.length(), 0u);
    uint8_t next = 0;
    ASSERT_TRUE(file->read(&next, 1));
    EXPECT_EQ(next, 0xAA);
}

struct Refused {
    const char *name;
    std::vector<uint8_t> bytes;
};

class OptionDataRefusedTest : public ::testing::TestWithParam<Refused> {};

// Every case has its four type bytes, so the null comes from the value's own read and not from a
// missing code.
TEST_P(OptionDataRefusedTest, ReadFails) {
    EXPECT_EQ(readBack(GetParam().bytes, false), nullptr);
}

// Numbers may have at most four stored bytes: the 5 and 8 byte cases fail although their data is
// all there. A string needs a zero as its last byte, so one in the middle is not enough and no
// data at all is refused too. The other cases claim more bytes than follow, up to a length of
// 0xFFFFFFFF with one byte behind it.
INSTANTIATE_TEST_SUITE_P(
    Malformed, OptionDataRefusedTest,
    ::testing::Values(
        Refused{"NoLength", {ODS_TYPE_DWORD, 0, 0, 0, 4, 0}},
        Refused{"DWordOverFour", concat(header(ODS_TYPE_DWORD, 5), {1, 2, 3, 4, 5})},
        Refused{"BoolOverFour", concat(header(ODS_TYPE_BOOL, 8), std::vector<uint8_t>(8, 1))},
        Refused{"DWordPastEnd", concat(header(ODS_TYPE_DWORD, 4), {1, 2})},
        Refused{"UnknownPastEnd", concat(header(ODS_TYPE_UNKNOWN, 200), {1, 2, 3})},
        Refused{"HugeUnknown", {ODS_TYPE_UNKNOWN, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1}},
        Refused{"StringWithoutZero", concat(header(ODS_TYPE_STRING, 2), {'a', 'b'})},
        Refused{"StringZeroNotLast", concat(header(ODS_TYPE_STRING, 3), {'a', 0, 'b'})},
        Refused{"StringWithoutData", header(ODS_TYPE_STRING, 0)},
        Refused{"EmptyPastEnd", concat(header(ODS_TYPE_EMPTY, 9), {1})}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// A null handle is reported as 0, the same result as any other failure, instead of being
// dereferenced.
TEST(OptionDataStructureTest, NullHandleIsRefused) {
    EXPECT_EQ(ODS_DWord().read(nullptr, false), 0);
    EXPECT_EQ(ODS_String().read(nullptr, false), 0);
    EXPECT_EQ(OPTION_DATA_STRUCTURE().read(nullptr, false), 0);
    EXPECT_EQ(ODS_Unknown().write(nullptr, false), 0);
}

TEST(CreateValueTest, GivesTheClassOfEachCode) {
    struct Case {
        uint32_t code;
        uint32_t type;
        uint32_t length;
    };
    // Codes outside 1 to 5 do not give null but a value of type ODS_TYPE_END, at both ends of the
    // range: 0, 6 and the largest number. Only the fixed-size classes start with a length above 0.
    for (const Case &c :
         {Case{0, ODS_TYPE_END, 0}, Case{1, ODS_TYPE_EMPTY, 0}, Case{2, ODS_TYPE_UNKNOWN, 0},
          Case{3, ODS_TYPE_BOOL, 1}, Case{4, ODS_TYPE_DWORD, 4}, Case{5, ODS_TYPE_STRING, 0},
          Case{6, ODS_TYPE_END, 0}, Case{0xFFFFFFFF, ODS_TYPE_END, 0}}) {
        const auto value = createValue(c.code);
        EXPECT_EQ(value->type(), c.type) << c.code;
        EXPECT_EQ(value->length(), c.length) << c.code;
    }
    // The type number alone would not show which class was made, so the casts check it; a
    // reference cast throws on the wrong class. The temporary value lives until the end of its
    // statement, so using it there is fine.
    EXPECT_NE(dynamic_cast<ODS_Unknown *>(createValue(2).get()), nullptr);
    EXPECT_EQ(dynamic_cast<ODS_Bool &>(*createValue(3)).value(), 0);
    EXPECT_EQ(dynamic_cast<ODS_DWord &>(*createValue(4)).value(), 0u);
    EXPECT_EQ(dynamic_cast<ODS_String &>(*createValue(5)).text(), "");
}

TEST(CloneValueTest, CopiesByTypeCode) {
    const ODS_Unknown bytes({1, 2, 3});
    const auto copy = cloneValue(bytes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(dynamic_cast<const ODS_Unknown &>(*copy).bytes(), bytes.bytes());
    // Different addresses show that the bytes were copied and are not shared with the source.
    EXPECT_NE(dynamic_cast<const ODS_Unknown &>(*copy).bytes().data(), bytes.bytes().data());

    EXPECT_EQ(dynamic_cast<const ODS_String &>(*cloneValue(ODS_String("x"))).text(), "x");
    EXPECT_EQ(dynamic_cast<const ODS_DWord &>(*cloneValue(ODS_DWord(9))).value(), 9u);
    EXPECT_EQ(dynamic_cast<const ODS_Bool &>(*cloneValue(ODS_Bool(1))).value(), 1);
    EXPECT_EQ(cloneValue(OPTION_DATA_STRUCTURE(ODS_TYPE_END))->type(), ODS_TYPE_END);
    // Differs from createValue, which answers code 6 with an end value: a value with an unknown
    // code has no clone.
    EXPECT_EQ(cloneValue(OPTION_DATA_STRUCTURE(6)), nullptr);
}

}  // namespace
}  // namespace korvex::config
