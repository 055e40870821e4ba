/*
 * Checks the debug log that the link code keeps as korvex.log in the folder named by TMPDIR, which
 * the fixture points at a temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "link/debuglog.h"
#include "support/filecontents.h"
#include "support/processstate.h"
#include "support/temporaryfolder.h"

namespace korvex::test {
namespace {

class DebugLogTest : public ::testing::Test {
protected:
    TemporaryFolder folder_;
    // Must stay below folder_: members are built in the order of declaration, and this one needs
    // the folder's path.
    EnvironmentOverride temporaryFolder_{"TMPDIR", folder_.path().c_str()};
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
    // The link is in place before the log is first touched, so clearing and appending both meet
    // it.
    ASSERT_EQ(0, symlink(target.c_str(), folder_.file("korvex.log").c_str()));
    link::clearDebugLog();
    link::appendDebugLog("dropped");
    EXPECT_EQ("keep me\n", fileContents(target));
}

}  // namespace
}  // namespace korvex::test
