#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/hive/registry.h"
#include "platform/hive/registryoperation.h"
#include "registrytestsupport.h"

namespace korvex::platform {
namespace {

using test::RegistryFolderTest;
using test::runInChild;
namespace error = registry_error;

constexpr const char *kGlobal = "SOFTWARE\\Quillmoor\\CurrentVersion\\Global";

class RegistryHiveTest : public RegistryFolderTest {
protected:
    std::string hivePath() const { return inFolder("machine/registry.reg"); }
};

TEST_F(RegistryHiveTest, MissingHiveReadsEmptyAndCreateKeyMakesFileAndFolder) {
    const RegistryHive hive(hivePath());
    RegistryKey key;
    EXPECT_EQ(hive.openKey(kGlobal, RegistryAccess::Read, key), error::kFileNotFound);
    EXPECT_EQ(hive.openKey(kGlobal, RegistryAccess::FullAccess, key), error::kFileNotFound);
    EXPECT_EQ(hive.deleteKey(kGlobal), error::kFileNotFound);
    EXPECT_FALSE(std::filesystem::exists(inFolder("machine")));

    ASSERT_EQ(hive.createKey(kGlobal, key), error::kSuccess);
    EXPECT_TRUE(key.isOpen());
    EXPECT_EQ(key.setValue("CalTimeOut", RegistryValue::dword(30)), error::kSuccess);
    EXPECT_EQ(readFile(hivePath()),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor]\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor\\CurrentVersion]\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quillmoor\\CurrentVersion\\Global]\n"
              "\"CalTimeOut\"=dword:0000001e\n\n");
    EXPECT_EQ(hive.exportText(), readFile(hivePath()));
}

TEST_F(RegistryHiveTest, OpensKeysIgnoringCaseAndKeepsTheirSpelling) {
    const RegistryHive hive(hivePath());
    RegistryKey key;
    ASSERT_EQ(hive.createKey("SOFTWARE\\Acme\\Params", key), error::kSuccess);
    ASSERT_EQ(hive.createKey("software\\ACME\\Other", key), error::kSuccess);
    ASSERT_EQ(key.setValue("dclkWidth", RegistryValue::dword(4)), error::kSuccess);
    ASSERT_EQ(key.setValue("DCLKWIDTH", RegistryValue::dword(5)), error::kSuccess);

    RegistryKey reader;
    ASSERT_EQ(hive.openKey("Software\\acme", RegistryAccess::Read, reader), error::kSuccess);
    EXPECT_EQ(reader.subkeyNames(), (std::vector<std::string>{"Params", "Other"}));
    ASSERT_EQ(hive.openKey("SOFTWARE\\ACME\\OTHER", RegistryAccess::Read, reader), error::kSuccess);
    EXPECT_EQ(reader.valueNames(), std::vector<std::string>{"dclkWidth"});
    EXPECT_EQ(reader.value("dclkwidth")->data, RegistryValue::dword(5).data);
    EXPECT_NE(hive.exportText().find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Other]"),
              std::string::npos);
}

struct QueryCase {
    const char *description;
    bool withBuffer;
    uint32_t bufferSize;
    long result;
    uint32_t sizeAfter;
    std::string bufferAfter;
};

class QueryValueTest : public RegistryHiveTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryValueTest, ReportsSizeAndFillsTheBuffer) {
    const QueryCase &test = GetParam();
    const RegistryHive hive(hivePath());
    RegistryKey key;
    ASSERT_EQ(hive.createKey("SOFTWARE\\Acme", key), error::kSuccess);
    ASSERT_EQ(key.setValue("Name", RegistryValue::string("abcdef")), error::kSuccess);

    std::string buffer(8, '#');
    uint32_t type = 0;
    uint32_t size = test.bufferSize;
    EXPECT_EQ(key.queryValue("NAME", &type,
                             test.withBuffer ? reinterpret_cast<uint8_t *>(buffer.data()) : nullptr,
                             size),
              test.result);
    EXPECT_EQ(type, registry_type::kString);
    EXPECT_EQ(size, test.sizeAfter);
    EXPECT_EQ(buffer, test.bufferAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, QueryValueTest,
    ::testing::Values(QueryCase{"size only", false, 0, error::kSuccess, 7, "########"},
                      QueryCase{"exact", true, 7, error::kSuccess, 7, std::string("abcdef\0#", 8)},
                      QueryCase{"larger", true, 8, error::kSuccess, 7, std::string("abcdef\0#", 8)},
                      QueryCase{"too small", true, 4, error::kMoreData, 7, "abcd####"},
                      QueryCase{"empty", true, 0, error::kMoreData, 7, "########"}));

TEST_F(RegistryHiveTest, KeyOperationsReturnTheirErrorCodes) {
    const RegistryHive hive(hivePath());
    RegistryKey acme;
    ASSERT_EQ(hive.createKey("SOFTWARE\\Acme", acme), error::kSuccess);
    ASSERT_EQ(acme.setValue("", RegistryValue::string("default")), error::kSuccess);

    uint32_t size = 4;
    RegistryKey key;
    EXPECT_EQ(acme.queryValue("Missing", nullptr, nullptr, size), error::kFileNotFound);
    EXPECT_EQ(acme.deleteValue("Missing"), error::kFileNotFound);
    EXPECT_EQ(acme.setValue("two\nlines", RegistryValue::dword(1)), error::kInvalidParameter);
    EXPECT_EQ(hive.createKey("SOFTWARE\\\\Acme", key), error::kInvalidParameter);
    EXPECT_EQ(hive.createKey("SOFTWARE\\Acme]\n[HKEY_LOCAL_MACHINE\\X", key),
              error::kInvalidParameter);
    EXPECT_EQ(hive.openKey("\\SOFTWARE", RegistryAccess::Read, key), error::kInvalidParameter);
    EXPECT_EQ(hive.deleteKey(""), error::kInvalidParameter);
    EXPECT_EQ(RegistryKey().setValue("A", RegistryValue::dword(1)), error::kInvalidHandle);

    RegistryKey reader;
    ASSERT_EQ(hive.openKey("SOFTWARE\\Acme", RegistryAccess::Read, reader), error::kSuccess);
    EXPECT_EQ(reader.value("")->data, RegistryValue::string("default").data);
    EXPECT_EQ(reader.setValue("A", RegistryValue::dword(1)), error::kAccessDenied);
    EXPECT_EQ(reader.deleteValue(""), error::kAccessDenied);

    // Deleting a key takes its subtree; open handles to it see it gone and do not
    // bring it back.
    ASSERT_EQ(hive.createKey("SOFTWARE\\Acme\\Sub\\Deeper", key), error::kSuccess);
    EXPECT_EQ(hive.deleteKey("software\\acme"), error::kSuccess);
    EXPECT_EQ(hive.openKey("SOFTWARE\\Acme\\Sub", RegistryAccess::Read, key), error::kFileNotFound);
    EXPECT_EQ(acme.setValue("A", RegistryValue::dword(1)), error::kKeyDeleted);
    EXPECT_EQ(reader.queryValue("", nullptr, nullptr, size), error::kKeyDeleted);
    EXPECT_EQ(hive.deleteKey("SOFTWARE\\Acme"), error::kFileNotFound);
    RegistryKey software;
    ASSERT_EQ(hive.openKey("SOFTWARE", RegistryAccess::FullAccess, software), error::kSuccess);
    EXPECT_TRUE(software.subkeyNames().empty());
}

TEST_F(RegistryHiveTest, ImportReplacesTheHive) {
    const RegistryHive hive(hivePath());
    RegistryKey key;
    ASSERT_EQ(hive.createKey("SOFTWARE\\Old", key), error::kSuccess);
    ASSERT_EQ(hive.importText("Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\New]\n\"A\"=dword:7\n"),
              error::kSuccess);
    EXPECT_EQ(hive.openKey("SOFTWARE\\Old", RegistryAccess::Read, key), error::kFileNotFound);
    ASSERT_EQ(hive.openKey("SOFTWARE\\New", RegistryAccess::Read, key), error::kSuccess);
    EXPECT_EQ(key.value("a")->data, RegistryValue::dword(7).data);
}

TEST_F(RegistryHiveTest, RewriteKeepsPermissionsAndLinesItCouldNotRead) {
    std::filesystem::create_directories(inFolder("machine"));
    writeFile(hivePath(),
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\n"
              "\"Good\"=dword:00000001\n\"Bad\"=dword:xyz\n\"Odd\"=hex(2:00\n"
              "[HKEY_USERS\\.DEFAULT]\n\"Foreign\"=dword:1\n");
    ASSERT_EQ(::chmod(hivePath().c_str(), 0640), 0);
    const RegistryHive hive(hivePath());
    RegistryKey key;
    testing::internal::CaptureStderr();
    ASSERT_EQ(hive.openKey("SOFTWARE\\Acme", RegistryAccess::FullAccess, key), error::kSuccess);
    EXPECT_EQ(key.value("Good")->data, RegistryValue::dword(1).data);
    EXPECT_FALSE(key.value("Bad").has_value());
    for (int lookup = 0; lookup < 5; ++lookup) {
        EXPECT_TRUE(key.value("Good").has_value());
    }
    ASSERT_EQ(key.setValue("New", RegistryValue::binary({1, 2})), error::kSuccess);
    EXPECT_TRUE(key.value("Good").has_value());
    const std::string warnings = testing::internal::GetCapturedStderr();

    // One warning per damaged line, printed once for this version of the file.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 3) << warnings;
    EXPECT_NE(warnings.find("line 5"), std::string::npos) << warnings;
    EXPECT_EQ(readFile(hivePath()),
              "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme]\n"
              "\"Good\"=dword:00000001\n\"Bad\"=dword:xyz\n\"Odd\"=hex(2:00\n\"New\"=hex:01,02\n\n"
              "[HKEY_USERS\\.DEFAULT]\n\"Foreign\"=dword:1\n\n");
    struct stat status {};
    ASSERT_EQ(::stat(hivePath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_TRUE(std::filesystem::exists(hivePath() + ".lock"));
}

TEST_F(RegistryHiveTest, ParsesOnlyWhenTheFileChanged) {
    const RegistryHive hive(hivePath());
    RegistryKey key;
    ASSERT_EQ(hive.createKey("SOFTWARE\\Acme", key), error::kSuccess);
    ASSERT_EQ(key.setValue("A", RegistryValue::dword(1)), error::kSuccess);

    const RegistryHive other(hivePath());
    RegistryKey reader;
    ASSERT_EQ(other.openKey("SOFTWARE\\Acme", RegistryAccess::Read, reader), error::kSuccess);
    const uint64_t parsed = other.parseCount();
    for (int lookup = 0; lookup < 50; ++lookup) {
        ASSERT_EQ(reader.value("A")->data, RegistryValue::dword(1).data);
    }
    EXPECT_EQ(other.parseCount(), parsed);

    const int written = runInChild([this] {
        const RegistryHive writer(hivePath());
        RegistryKey child;
        return writer.createKey("SOFTWARE\\Acme", child) == error::kSuccess &&
                       child.setValue("A", RegistryValue::dword(2)) == error::kSuccess
                   ? 0
                   : 1;
    });
    ASSERT_EQ(written, 0);
    EXPECT_EQ(reader.value("A")->data, RegistryValue::dword(2).data);
    EXPECT_EQ(other.parseCount(), parsed + 1);
    EXPECT_EQ(reader.value("A")->data, RegistryValue::dword(2).data);
    EXPECT_EQ(other.parseCount(), parsed + 1);

    // An edit in place keeps the inode; its size and time still give it away.
    std::string text = readFile(hivePath());
    text.replace(text.find("00000002"), 8, "00000003");
    text += "\n";
    writeFile(hivePath(), text);
    EXPECT_EQ(reader.value("A")->data, RegistryValue::dword(3).data);
    EXPECT_EQ(other.parseCount(), parsed + 2);
}

TEST_F(RegistryHiveTest, AnOperationChecksTheFileOnceAndSeesOtherWritersAtTheNext) {
    const RegistryHive hive(hivePath());
    RegistryKey key;
    ASSERT_EQ(hive.createKey("SOFTWARE\\Acme", key), error::kSuccess);
    ASSERT_EQ(key.setValue("A", RegistryValue::dword(1)), error::kSuccess);
    const auto writeInChild = [this](uint32_t value) {
        return runInChild([this, value] {
            const RegistryHive writer(hivePath());
            RegistryKey child;
            return writer.createKey("SOFTWARE\\Acme", child) == error::kSuccess &&
                           child.setValue("A", RegistryValue::dword(value)) == error::kSuccess
                       ? 0
                       : 1;
        });
    };

    uint64_t opened = hive.fileOpenCount();
    {
        const RegistryOperation operation;
        for (int lookup = 0; lookup < 50; ++lookup) {
            RegistryKey reader;
            ASSERT_EQ(hive.openKey("SOFTWARE\\Acme", RegistryAccess::FullAccess, reader),
                      error::kSuccess);
            ASSERT_EQ(reader.value("A")->data, RegistryValue::dword(1).data);
        }
        EXPECT_EQ(hive.fileOpenCount(), opened + 1);
        // Another process's write in the middle of the operation shows at the next one.
        ASSERT_EQ(writeInChild(2), 0);
        EXPECT_EQ(key.value("A")->data, RegistryValue::dword(1).data);
        // This process's own writes show at once, without another check.
        ASSERT_EQ(key.setValue("B", RegistryValue::dword(7)), error::kSuccess);
        opened = hive.fileOpenCount();
        EXPECT_EQ(key.value("B")->data, RegistryValue::dword(7).data);
        EXPECT_EQ(key.value("A")->data, RegistryValue::dword(2).data);
        EXPECT_EQ(hive.fileOpenCount(), opened);
    }
    ASSERT_EQ(writeInChild(3), 0);
    {
        const RegistryOperation operation;
        const RegistryOperation nested;
        EXPECT_EQ(key.value("A")->data, RegistryValue::dword(3).data);
        EXPECT_EQ(key.value("A")->data, RegistryValue::dword(3).data);
        EXPECT_EQ(hive.fileOpenCount(), opened + 1);
    }
    // Outside an operation every read looks at the file.
    EXPECT_EQ(key.value("A")->data, RegistryValue::dword(3).data);
    EXPECT_EQ(key.value("A")->data, RegistryValue::dword(3).data);
    EXPECT_EQ(hive.fileOpenCount(), opened + 3);
}

TEST_F(RegistryHiveTest, AWriteRemovesTheCopiesOfKilledWriters) {
    const RegistryHive hive(hivePath());
    RegistryKey key;
    ASSERT_EQ(hive.createKey(kGlobal, key), error::kSuccess);
    const std::vector<std::string> kept = {".registry.reg.keep", "registry.reg.AbC123",
                                           ".other.reg.AbC123"};
    for (const std::string &name : kept) {
        writeFile(inFolder("machine/" + name), "x");
    }
    // What a writer killed between making its copy and renaming it leaves behind.
    writeFile(inFolder("machine/.registry.reg.AbC123"), "left by a killed writer");
    ASSERT_EQ(key.setValue("CalTimeOut", RegistryValue::dword(30)), error::kSuccess);
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(inFolder("machine"))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"registry.reg", "registry.reg.lock"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(RegistryHiveTest, AHiveThatIsNoRegularFileIsAnErrorNotAHang) {
    std::filesystem::create_directories(inFolder("machine"));
    ASSERT_EQ(::mkfifo(hivePath().c_str(), 0600), 0) << hivePath();
    for (const std::string &path : {hivePath(), std::string("/dev/zero")}) {
        const RegistryHive hive(path);
        RegistryKey key;
        EXPECT_EQ(hive.openKey(kGlobal, RegistryAccess::Read, key), error::kRegistryIoFailed)
            << path;
        EXPECT_EQ(hive.exportText(), "") << path;
    }
    const RegistryHive fifo(hivePath());
    RegistryKey key;
    EXPECT_EQ(fifo.createKey(kGlobal, key), error::kRegistryIoFailed);
    struct stat status {};
    ASSERT_EQ(::stat(hivePath().c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Whatever sits where the lock file belongs is checked before it is locked: a FIFO
// would hang every write, a large file was not made by a writer. Reads need no lock.
TEST_F(RegistryHiveTest, ALockFileThatIsNoSmallRegularFileFailsWritesWithoutAHang) {
    const std::string lockPath = hivePath() + ".lock";
    const struct {
        const char *name;
        std::function<void()> plant;
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(lockPath.c_str(), 0600), 0); }},
        {"large file", [&] { writeFile(lockPath, std::string(1 << 20, 'x')); }},
        {"second link", [&] { ASSERT_EQ(::link(hivePath().c_str(), lockPath.c_str()), 0); }},
    };
    for (const auto &plantedLock : cases) {
        std::filesystem::remove_all(inFolder("machine"));
        std::filesystem::create_directories(inFolder("machine"));
        writeFile(hivePath(), "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\" +
                                  std::string(kGlobal) + "]\n\"Kept\"=dword:00000001\n");
        plantedLock.plant();
        const RegistryHive hive(hivePath());
        RegistryKey key;
        EXPECT_EQ(hive.createKey(std::string(kGlobal) + "\\Added", key), error::kRegistryIoFailed)
            << plantedLock.name;
        EXPECT_EQ(hive.openKey(kGlobal, RegistryAccess::Read, key), error::kSuccess)
            << plantedLock.name;
        EXPECT_NE(hive.exportText().find("\"Kept\"=dword:00000001"), std::string::npos)
            << plantedLock.name;
    }
}

}  // namespace
}  // namespace korvex::platform
