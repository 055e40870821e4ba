/*
 * Checks that registry export text survives a trip through parseRegText and writeRegText with its
 * values, its order and its unreadable lines intact. Most tests wrap a few lines with inSection,
 * parse them, look a value up through valueOf and then compare either stored bytes or the complete
 * written text. The parameterised suites feed tables of cases into one shared body, so a new form
 * of input is usually a new row rather than a new test. Written text goes back through
 * expectStable, which demands that a second pass changes nothing. The last tests cover UTF-16
 * input and the path and key operations of the document itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hive/regtext.h"

namespace korvex::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Expected outputs are built from this too, so it has to match the writer's first line byte for
// byte, with a bare \n as the line end.
constexpr const char *kHeader = "Windows Registry Editor Version 5.00\n";
constexpr const char *kSection = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\n";

// Lays the text out as the writer does: header, blank line, section, then the lines. That lets the
// same helper build inputs and expected outputs. An expected output still has to bring its own
// closing blank line, which is why those strings end in "\n\n".
std::string inSection(const std::string &lines) {
    return std::string(kHeader) + "\n" + kSection + lines;
}

// Looks in the section that kSection opens; paths inside the document leave out the
// HKEY_LOCAL_MACHINE root. The result points into the document, so the document must outlive it.
// It is null when either the section or the value is absent, and callers assert on that before
// reading through it.
const NamedValue *valueOf(const RegTextDocument &document, const std::string &name) {
    const RegTextSection *section = document.findSection("SOFTWARE\\Test");
    return section == nullptr ? nullptr : section->findValue(name);
}

// Parsing the writer's output must give the writer's output again.
void expectStable(const std::string &written) {
    // Compares the whole text rather than the values, so a change in spacing, order or wrapping
    // fails as well.
    EXPECT_EQ(writeRegText(parseRegText(written)), written);
}

struct ValueCase {
    const char *line;
    const char *name;
    // The numeric registry type: a quoted string gives 1, plain hex: gives 3, dword: gives 4. The
    // number in hex(...) is itself hexadecimal, so hex(b) gives 11.
    uint32_t type;
    // The raw stored bytes. Numbers are little-endian, so dword:0000001e becomes 1e 00 00 00, and
    // quoted text carries its terminating zero.
    Bytes data;
};

class ValueLineTest : public ::testing::TestWithParam<ValueCase> {};

// Reads one line, checks the stored value, then writes the document and reads it again. The second
// half compares values and not the input line, because the writer may choose another spelling:
// dword:1 comes back as dword:00000001 elsewhere in these tests.
TEST_P(ValueLineTest, ReadsTypeAndBytesAndWritesThemBack) {
    const ValueCase &test = GetParam();
    const RegTextDocument document = parseRegText(inSection(std::string(test.line) + "\n"));
    // The streamed message is evaluated only when the expectation fails, and then the list has a
    // front element to show.
    EXPECT_TRUE(document.warnings.empty()) << document.warnings.front();
    const NamedValue *value = valueOf(document, test.name);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->value.type, test.type);
    EXPECT_EQ(value->value.data, test.data);

    const RegTextDocument again = parseRegText(writeRegText(document));
    const NamedValue *reread = valueOf(again, test.name);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->name, value->name);
    EXPECT_EQ(reread->value.type, test.type);
    EXPECT_EQ(reread->value.data, test.data);
    expectStable(writeRegText(document));
}

// The hex rows pin down that bytes are kept exactly as given. A hex(4) value with two bytes stays
// two bytes long, and a hex(1) value of 41,42 gets no terminating zero, whereas the quoted "hello"
// gains one. The Wrapped row joins three physical lines into five bytes, and the name "" stands
// for the default value written as @.
INSTANTIATE_TEST_SUITE_P(
    EveryType, ValueLineTest,
    ::testing::Values(
        ValueCase{"\"Count\"=dword:0000001e", "Count", 4, {0x1e, 0, 0, 0}},
        ValueCase{"\"Short\"=dword:1", "Short", 4, {1, 0, 0, 0}},
        ValueCase{"\"Upper\"=DWORD:FFFFFFFF", "Upper", 4, {0xff, 0xff, 0xff, 0xff}},
        ValueCase{"\"Text\"=\"hello\"", "Text", 1, {'h', 'e', 'l', 'l', 'o', 0}},
        ValueCase{"\"Empty\"=\"\"", "Empty", 1, {0}},
        ValueCase{
            R"("Esc"="say \"hi\" c:\\dir\\")",
            "Esc",
            1,
            {'s', 'a', 'y', ' ', '"', 'h', 'i', '"', ' ', 'c', ':', '\\', 'd', 'i', 'r', '\\', 0}},
        ValueCase{R"("Quote\"d \\name"=dword:2)", "Quote\"d \\name", 4, {2, 0, 0, 0}},
        ValueCase{"@=\"default\"", "", 1, {'d', 'e', 'f', 'a', 'u', 'l', 't', 0}},
        ValueCase{"\"Bin\"=hex:01,02,ff", "Bin", 3, {1, 2, 0xff}},
        ValueCase{"\"NoBytes\"=hex:", "NoBytes", 3, {}},
        ValueCase{"\"Spaced\" = hex: 0a , b ,0c", "Spaced", 3, {0x0a, 0x0b, 0x0c}},
        ValueCase{"\"Wrapped\"=hex:01,02,\\\n  03,04,\\\n  05", "Wrapped", 3, {1, 2, 3, 4, 5}},
        ValueCase{"\"Expand\"=hex(2):25,00,41,00,00,00", "Expand", 2, {0x25, 0, 0x41, 0, 0, 0}},
        ValueCase{"\"Multi\"=hex(7):61,00,00,00,62,00", "Multi", 7, {0x61, 0, 0, 0, 0x62, 0}},
        ValueCase{
            "\"Qword\"=hex(b):01,02,03,04,05,06,07,08", "Qword", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
        ValueCase{"\"None\"=hex(0):", "None", 0, {}},
        ValueCase{"\"ShortDword\"=hex(4):01,02", "ShortDword", 4, {1, 2}},
        ValueCase{"\"Unterminated\"=hex(1):41,42", "Unterminated", 1, {'A', 'B'}},
        ValueCase{"\"Broken\"=hex(1):41,0a,42,00", "Broken", 1, {'A', '\n', 'B', 0}}));

TEST(RegTextWriterTest, KeepsEveryValueTheApiCanStore) {
    // Values chosen because a plain quoted line or a short hex line may not carry them: line
    // breaks inside text, a trailing backslash that could swallow the closing quote, 200 bytes
    // that need wrapping, a string with a zero in the middle, and a very large type number. The
    // test fixes the bytes that must come back, not the notation used.
    const std::vector<RegistryValue> values = {
        RegistryValue::dword(0x12345678),
        RegistryValue::string("multi\nline\r text"),
        RegistryValue::string("ends with backslash\\"),
        RegistryValue::binary(Bytes(200, 0xab)),
        RegistryValue{registry_type::kString, {'a', 0, 'b', 0}},
        RegistryValue{0x7fffffff, {9}},
    };
    RegTextDocument document;
    RegTextSection &section = document.createKey("SOFTWARE\\Test");
    for (std::size_t index = 0; index < values.size(); ++index) {
        // Names follow the index, v0 to v5, so the second loop can pair a reread value with its
        // source.
        section.setValue({"v" + std::to_string(index), values[index]});
    }
    const std::string written = writeRegText(document);
    const RegTextDocument reread = parseRegText(written);
    EXPECT_TRUE(reread.warnings.empty());
    for (std::size_t index = 0; index < values.size(); ++index) {
        const NamedValue *value = valueOf(reread, "v" + std::to_string(index));
        ASSERT_NE(value, nullptr) << index;
        EXPECT_EQ(value->value.type, values[index].type) << index;
        EXPECT_EQ(value->value.data, values[index].data) << index;
    }
    expectStable(written);
}

struct RoundTripCase {
    const char *description;
    // Held as std::string, not const char *, because one case begins with a zero byte and needs an
    // explicit length.
    std::string input;
    std::string written;
    // Whether parsing must leave at least one warning; the wording and the number of warnings are
    // not checked.
    bool warns;
};

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// Unlike the value tests, this compares the complete written text, so it also fixes blank lines,
// section order and the place of comments.
TEST_P(RoundTripTest, WritesTheExpectedTextAndReadsItBackUnchanged) {
    const RoundTripCase &test = GetParam();
    const RegTextDocument document = parseRegText(test.input);
    EXPECT_EQ(!document.warnings.empty(), test.warns);
    EXPECT_EQ(writeRegText(document), test.written);
    expectStable(test.written);
}

// In the wrapping case the first line holds 22 bytes: 11 characters of name and prefix, 66 of
// digits and commas and the backslash make 78. In the repeated-section case "a"=dword:3 replaces
// the number of "A" but keeps its spelling and first place, and "C" joins the first section ahead
// of Other. In the deletion case "Ignored" vanishes because it follows a deleting section header.
// Values outside the machine key stay as raw text, so dword:5 is not padded to eight digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTripTest,
    ::testing::Values(
        RoundTripCase{"windows line ends, comments and blank lines",
                      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n"
                      "; exported by hand\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\r\n"
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\r\n\"A\"=dword:00000001\r\n"
                      "; keep me\r\n\"B\"=\"x\"\r\n",
                      "Windows Registry Editor Version 5.00\n; exported by hand\n\n"
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\n"
                      "\"A\"=dword:00000001\n; keep me\n\"B\"=\"x\"\n\n",
                      false},
        RoundTripCase{
            "long binary data wraps like an export",
            inSection("\"Data\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,"
                      "14,15,16,17,18,19,1a,1b,1c,1d,1e,1f\n"),
            inSection("\"Data\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,"
                      "10,11,12,13,14,15,\\\n"
                      "  16,17,18,19,1a,1b,1c,1d,1e,1f\n\n"),
            false},
        RoundTripCase{"missing header is added", std::string(kSection) + "\"A\"=dword:2\n",
                      inSection("\"A\"=dword:00000002\n\n"), true},
        RoundTripCase{"an old-style header is accepted",
                      "REGEDIT4\n\n" + std::string(kSection) + "\"A\"=dword:2\n",
                      inSection("\"A\"=dword:00000002\n\n"), false},
        RoundTripCase{"repeated sections join, the last value wins in place",
                      inSection("\"A\"=dword:1\n\"B\"=dword:2\n[HKEY_LOCAL_MACHINE\\Other]\n"
                                "[hkey_local_machine\\software\\TEST]\n\"a\"=dword:3\n"
                                "\"C\"=dword:4\n"),
                      inSection("\"A\"=dword:00000003\n\"B\"=dword:00000002\n"
                                "\"C\"=dword:00000004\n\n[HKEY_LOCAL_MACHINE\\Other]\n\n"),
                      false},
        RoundTripCase{"deletions are applied",
                      inSection("\"A\"=dword:1\n\"B\"=dword:2\n\"A\"=-\n"
                                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Sub]\n\"C\"=dword:3\n"
                                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone\\Deep]\n"
                                "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Gone]\n\"Ignored\"=dword:4\n"
                                "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Sub]\n"),
                      inSection("\"B\"=dword:00000002\n\n"), false},
        RoundTripCase{"keys outside the machine key are carried through",
                      inSection("\"A\"=dword:1\n[HKEY_CURRENT_USER\\Software\\X]\n"
                                "\"U\"=dword:5\n"),
                      inSection("\"A\"=dword:00000001\n\n[HKEY_CURRENT_USER\\Software\\X]\n"
                                "\"U\"=dword:5\n\n"),
                      true},
        RoundTripCase{"the machine key itself may hold values",
                      std::string(kHeader) + "[HKEY_LOCAL_MACHINE]\n@=dword:1\n",
                      std::string(kHeader) + "\n[HKEY_LOCAL_MACHINE]\n@=dword:00000001\n\n", false},
        RoundTripCase{"a broken continuation stays put and ends before what follows",
                      inSection("\"A\"=hex:01,\\\n\n\"B\"=dword:2\n"),
                      inSection("\"A\"=hex:01,\\\n\n\"B\"=dword:00000002\n\n"), true},
        RoundTripCase{"empty file", "", std::string(kHeader) + "\n", false},
        RoundTripCase{"binary junk", std::string("\x00\x01\xff\n\x7f[\n", 7),
                      std::string(kHeader) + std::string("\x00\x01\xff\n\x7f[\n\n", 8), true}));

class DamagedLineTest : public ::testing::TestWithParam<std::string> {};

// Puts the bad line between two good ones, so the test shows both that reading resumes afterwards
// and that the line is written back, unchanged, at the same place.
TEST_P(DamagedLineTest, IsKeptInPlaceAndTheRestIsRead) {
    const std::string &bad = GetParam();
    // The bad line goes in without its newline, which is added here; a row that ended in one would
    // add a blank line to the input.
    const RegTextDocument document =
        parseRegText(inSection("\"Before\"=dword:1\n" + bad + "\n\"After\"=dword:2\n"));
    EXPECT_FALSE(document.warnings.empty());
    ASSERT_NE(valueOf(document, "Before"), nullptr);
    // Asserted rather than expected, since the next line reads through the pointer.
    ASSERT_NE(valueOf(document, "After"), nullptr);
    EXPECT_EQ(valueOf(document, "After")->value.data, (Bytes{2, 0, 0, 0}));
    const std::string written = writeRegText(document);
    EXPECT_EQ(written,
              inSection("\"Before\"=dword:00000001\n" + bad + "\n\"After\"=dword:00000002\n\n"));
    expectStable(written);
}

// Several rows sit just past a limit: nine digits for a dword, where eight fill 32 bits, and
// hex:100, which does not fit in a byte. The last row passes its length, 9, because the zero byte
// inside would otherwise end the string early.
INSTANTIATE_TEST_SUITE_P(Lines, DamagedLineTest,
                         ::testing::Values("\"A\"=dword:123456789", "\"A\"=dword:", "\"A\"=hex:zz",
                                           "\"A\"=hex:100", "\"A\"=hex(2:00",
                                           "\"A\"=\"unterminated", "\"A\"=\"bad \\q escape\"",
                                           "\"A\"=\"text\" trailing", "\"A\"=qword:1", "\"A\"",
                                           "garbage line", "[HKEY_LOCAL_MACHINE\\unclosed",
                                           std::string("\x01\x02\xff\x00 junk", 9)));

TEST(RegTextParserTest, ReadsExportsInUtf16) {
    // "é", then U+1F600 as a surrogate pair, then an unpaired surrogate.
    const std::u16string source =
        u"Windows Registry Editor Version 5.00\r\n\r\n"
        u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n"
        u"\"Name\"=\"caf\u00e9 \U0001F600 \xD800\"\r\n";
    // The byte order mark FF FE announces UTF-16 with the low byte first, so the loop below has to
    // emit units in that order.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : source) {
        // For é, unit 0x00E9, this appends E9 and the next line appends 00.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    const RegTextDocument document = parseRegText(bytes);
    EXPECT_TRUE(document.warnings.empty());
    // Looked up in lower case although the export says "Name", since names compare without regard
    // to case.
    const NamedValue *value = valueOf(document, "name");
    ASSERT_NE(value, nullptr);
    // The surrogate pair becomes one four-byte UTF-8 sequence, and the lone surrogate becomes
    // U+FFFD, EF BF BD, without raising a warning.
    const std::string expected = "caf\xC3\xA9 \xF0\x9F\x98\x80 \xEF\xBF\xBD";
    EXPECT_EQ(value->value.data, RegistryValue::string(expected).data);
}

TEST(RegTextDocumentTest, ComparesPathsAndNamesIgnoringCaseAndKeepsSpelling) {
    RegTextDocument document = parseRegText(inSection("\"MixedCase\"=dword:1\n") +
                                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Deep\\Leaf]\n");
    ASSERT_NE(document.findSection("software\\TEST"), nullptr);
    EXPECT_EQ(document.findSection("software\\TEST")->path, "SOFTWARE\\Test");
    EXPECT_NE(document.findSection("SOFTWARE\\test")->findValue("mixedcase"), nullptr);

    // A parent exists through its subkeys even without a section of its own.
    EXPECT_TRUE(document.keyExists("software\\test\\deep"));
    EXPECT_EQ(document.findSection("software\\test\\deep"), nullptr);
    // Names are matched as whole path components: "dee" is a prefix of "Deep" but no key.
    EXPECT_FALSE(document.keyExists("software\\test\\dee"));
    // Only the direct child is listed, "Deep" and not "Deep\Leaf". The empty path in the next
    // check means the machine key itself.
    EXPECT_EQ(document.subkeyNames("SOFTWARE\\TEST"), std::vector<std::string>{"Deep"});
    EXPECT_EQ(document.subkeyNames(""), std::vector<std::string>{"SOFTWARE"});

    // New keys take the spelling of the parents that exist, and go beside them.
    document.createKey("SOFTWARE\\TEST\\DEEP\\Other");
    document.createKey("software\\new\\key");
    // Creating software\new\key also gives its missing parent SOFTWARE\new a section. Deep gets
    // none, because it already exists through Leaf.
    EXPECT_EQ(writeRegText(document),
              inSection("\"MixedCase\"=dword:00000001\n\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Deep\\Leaf]\n\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Deep\\Other]\n\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\new]\n\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\new\\key]\n\n"));

    // Removes the key with its whole subtree but leaves its sibling SOFTWARE\new. The second call
    // returns false because nothing is left under that path.
    EXPECT_TRUE(document.deleteKey("software\\test"));
    EXPECT_FALSE(document.keyExists("SOFTWARE\\Test\\Deep\\Leaf"));
    EXPECT_TRUE(document.keyExists("SOFTWARE\\new\\key"));
    EXPECT_FALSE(document.deleteKey("software\\test"));
}

}  // namespace
}  // namespace korvex::platform
