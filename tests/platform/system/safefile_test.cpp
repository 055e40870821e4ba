#include "platform/system/safefile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "support/filecontents.h"

namespace korvex::platform {
namespace {

using test::fileContents;

void write(const std::string &path, const std::string &text) {
    std::ofstream(path) << text;
}

class OpenLogFileSafely : public testing::Test {
protected:
    std::string inFolder(const char *name) const { return folder_.filePath(name).toStdString(); }

    QTemporaryDir folder_;
    const std::string log_ = inFolder("korvex.log");
};

TEST_F(OpenLogFileSafely, CreatesAMissingFile) {
    std::FILE *file = openLogFileSafely(log_, LogOpenMode::Append);
    ASSERT_NE(file, nullptr);
    std::fputs("first\n", file);
    std::fclose(file);
    EXPECT_EQ(fileContents(log_), "first\n");
}

TEST_F(OpenLogFileSafely, AppendKeepsAndTruncateEmptiesAnExistingFile) {
    write(log_, "old\n");
    std::FILE *appended = openLogFileSafely(log_, LogOpenMode::Append);
    ASSERT_NE(appended, nullptr);
    std::fputs("new\n", appended);
    std::fclose(appended);
    EXPECT_EQ(fileContents(log_), "old\nnew\n");

    std::FILE *truncated = openLogFileSafely(log_, LogOpenMode::Truncate);
    ASSERT_NE(truncated, nullptr);
    std::fputs("only\n", truncated);
    std::fclose(truncated);
    EXPECT_EQ(fileContents(log_), "only\n");
}

TEST_F(OpenLogFileSafely, PlantedSymbolicLinkLeavesItsTargetAlone) {
    const std::string target = inFolder("precious");
    write(target, "keep me");
    ASSERT_EQ(::symlink(target.c_str(), log_.c_str()), 0);
    for (const LogOpenMode mode : {LogOpenMode::Truncate, LogOpenMode::Append}) {
        EXPECT_EQ(openLogFileSafely(log_, mode), nullptr);
    }
    EXPECT_EQ(fileContents(target), "keep me");

    // A dangling link must not let the open create its target either.
    const std::string dangling = inFolder("dangling.log");
    const std::string wouldBeCreated = inFolder("created-through-link");
    ASSERT_EQ(::symlink(wouldBeCreated.c_str(), dangling.c_str()), 0);
    EXPECT_EQ(openLogFileSafely(dangling, LogOpenMode::Append), nullptr);
    EXPECT_NE(::access(wouldBeCreated.c_str(), F_OK), 0);
}

TEST_F(OpenLogFileSafely, HardLinkIsRefused) {
    const std::string target = inFolder("precious");
    write(target, "keep me");
    ASSERT_EQ(::link(target.c_str(), log_.c_str()), 0);
    EXPECT_EQ(openLogFileSafely(log_, LogOpenMode::Truncate), nullptr);
    EXPECT_EQ(fileContents(target), "keep me");
}

TEST_F(OpenLogFileSafely, FifoIsRefusedWithoutBlocking) {
    ASSERT_EQ(::mkfifo(log_.c_str(), 0600), 0);
    EXPECT_EQ(openLogFileSafely(log_, LogOpenMode::Append), nullptr);
}

TEST_F(OpenLogFileSafely, FolderIsRefused) {
    ASSERT_EQ(::mkdir(log_.c_str(), 0700), 0);
    EXPECT_EQ(openLogFileSafely(log_, LogOpenMode::Append), nullptr);
}

}  // namespace
}  // namespace korvex::platform
