#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "link/debuglog.h"
#include "support/filecontents.h"
#include "support/temporaryfolder.h"

namespace korvex::test {
namespace {

class DebugLogTest : public ::testing::Test {
protected:
    DebugLogTest() {
        const char *previous = std::getenv("TMPDIR");
        hadTemporaryFolder_ = previous != nullptr;
        previousTemporaryFolder_ = previous != nullptr ? previous : "";
        setenv("TMPDIR", folder_.path().c_str(), 1);
    }
    ~DebugLogTest() override {
        if (hadTemporaryFolder_) {
            setenv("TMPDIR", previousTemporaryFolder_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    TemporaryFolder folder_;
    bool hadTemporaryFolder_ = false;
    std::string previousTemporaryFolder_;
};

TEST_F(DebugLogTest, ClearThenAppendKeepsTheLinesInOrder) {
    link::appendDebugLog("old line");
    link::clearDebugLog();
    link::appendDebugLog("first");
    link::appendDebugLog("second");
    EXPECT_EQ("first\nsecond\n", fileContents(folder_.file("korvex.log")));
}

TEST_F(DebugLogTest, PlantedLinkIsNotFollowed) {
    const std::string target = folder_.file("victim");
    std::ofstream(target) << "keep me\n";
    ASSERT_EQ(0, symlink(target.c_str(), folder_.file("korvex.log").c_str()));
    link::clearDebugLog();
    link::appendDebugLog("dropped");
    EXPECT_EQ("keep me\n", fileContents(target));
}

}  // namespace
}  // namespace korvex::test
