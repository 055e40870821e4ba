/*
 * Checks how percent references expand and how the program files path is chosen from a registry
 * hive or the platform folder. The fixture fixes the platform folder and a drive variable through
 * environment overrides, and keeps the hive in a temporary folder. Each test stores a value with
 * setValue, then asks programFilesPath for the answer through a buffer of a chosen size.
 */
#include "config/programfilespath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "config/environmentstrings.h"
#include "optionfilefixture.h"
#include "support/processstate.h"

namespace korvex::config {
namespace {

constexpr const char *kKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// Unset names, lone percent signs and shell-style references stay as written. In the case with two
// names and three percent signs, the second sign closes the unset name and does not open another
// reference, so the set name after it stays unexpanded.
TEST(EnvironmentStringsTest, ExpandsPercentReferencesOnly) {
    const test::EnvironmentOverride folder("KORVEX_TEST_FOLDER", "/srv/apps");
    const test::EnvironmentOverride empty("KORVEX_TEST_EMPTY", "");
    const test::EnvironmentOverride unset("KORVEX_TEST_UNSET", nullptr);
    struct Case {
        const char *text;
        const char *expanded;
    };
    for (const Case &c : {
             Case{"%KORVEX_TEST_FOLDER%\\korvex", "/srv/apps\\korvex"},
             Case{"%KORVEX_TEST_FOLDER%%KORVEX_TEST_FOLDER%", "/srv/apps/srv/apps"},
             Case{"a%KORVEX_TEST_EMPTY%b", "ab"},
             Case{"%KORVEX_TEST_UNSET%/x", "%KORVEX_TEST_UNSET%/x"},
             Case{"%KORVEX_TEST_UNSET%KORVEX_TEST_FOLDER%",
                  "%KORVEX_TEST_UNSET%KORVEX_TEST_FOLDER%"},
             Case{"100%", "100%"},
             Case{"%%", "%%"},
             Case{"$KORVEX_TEST_FOLDER ${KORVEX_TEST_FOLDER}",
                  "$KORVEX_TEST_FOLDER ${KORVEX_TEST_FOLDER}"},
             Case{"", ""},
         }) {
        EXPECT_EQ(expandEnvironmentStrings(c.text), c.expanded) << c.text;
    }
}

class ProgramFilesPathTest : public ::testing::Test {
protected:
    // hive_ is built from a path in folder_, so folder_ must stay declared before it.
    ProgramFilesPathTest() : hive_(folder_.file("registry.reg")) {}

    const test::EnvironmentOverride programFiles_{"KORVEX_PROGRAM_FILES", "/platform/programs"};
    const test::EnvironmentOverride drive_{"KORVEX_TEST_DRIVE", "/mnt/c"};

    // Table tests call this repeatedly on one hive, so createKey must also succeed when the key
    // exists.
    void setValue(const platform::RegistryValue &value) {
        platform::RegistryKey key;
        ASSERT_EQ(hive_.createKey(kKey, key), platform::registry_error::kSuccess);
        ASSERT_EQ(key.setValue("ProgramFilesPath", value), platform::registry_error::kSuccess);
    }

    std::string programFilesPath(size_t size = 200) {
        // One extra byte past the size handed over acts as a guard. With size 0 the guard is the
        // whole buffer, and strnlen reads nothing.
        std::vector<char> buffer(size + 1, '#');
        getProgramFilesPath(hive_, buffer.data(), size);
        EXPECT_EQ(buffer[size], '#') << "wrote past the buffer";
        return std::string(buffer.data(), strnlen(buffer.data(), size));
    }

    test::TemporaryFolder folder_;
    platform::RegistryHive hive_;
};

TEST_F(ProgramFilesPathTest, WithoutTheValueThePlatformFolder) {
    EXPECT_EQ(programFilesPath(), "/platform/programs");
}

TEST_F(ProgramFilesPathTest, TakesTheHiveValueExpandedAndCut) {
    platform::RegistryValue expandable =
        platform::RegistryValue::string("%KORVEX_TEST_DRIVE%/Program Files (x86)/more");
    // Only this value is marked expandable, yet the plain string holding just the drive reference
    // is expected to expand as well. The cut falls at the first " (x86)" and drops all that
    // follows, here "/more".
    expandable.type = platform::registry_type::kExpandString;
    struct Case {
        platform::RegistryValue value;
        const char *path;
    };
    for (const Case &c : {
             Case{platform::RegistryValue::string("/srv/Program Files"), "/srv/Program Files"},
             Case{expandable, "/mnt/c/Program Files"},
             Case{platform::RegistryValue::string("%KORVEX_TEST_DRIVE%"), "/mnt/c"},
             Case{platform::RegistryValue::string("/a (x86) (x86)"), "/a"},
             // What cannot name a folder leaves the platform's.
             Case{platform::RegistryValue::string(""), "/platform/programs"},
             Case{platform::RegistryValue::dword(7), "/platform/programs"},
             Case{platform::RegistryValue::string(std::string(300, 'p')), "/platform/programs"},
             Case{platform::RegistryValue::string("/" + std::string(199, 'p')),
                  "/platform/programs"},
         }) {
        // The last value is 200 characters long, which leaves no room for the terminator in the
        // default 200-byte buffer.
        setValue(c.value);
        EXPECT_EQ(programFilesPath(), c.path);
    }
}

TEST_F(ProgramFilesPathTest, CutsToTheBufferAndKeepsItTerminated) {
    setValue(platform::RegistryValue::string("/srv/programs"));
    // The path has 13 characters, so 14 bytes is the smallest buffer that holds it with its
    // terminator.
    EXPECT_EQ(programFilesPath(14), "/srv/programs");
    // The hive's path does not fit, so the platform's is taken, cut to the buffer.
    EXPECT_EQ(programFilesPath(13), "/platform/pr");
    // One byte holds only the terminator.
    EXPECT_EQ(programFilesPath(1), "");
    EXPECT_EQ(programFilesPath(0), "");
}

}  // namespace
}  // namespace korvex::config
