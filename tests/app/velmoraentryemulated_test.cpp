#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdlib>

#include "entryrunner.h"
#include "support/emulatorprocess.h"

namespace korvex::app {
namespace {

// The entry in this process against the demo world of the emulator.
class EntryAgainstEmulator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        setenv("TMPDIR", folder_.path().toLocal8Bit().constData(), 1);
        setenv("KORVEX_PROGRAM_FILES", folder_.filePath("programs").toLocal8Bit().constData(), 1);
        emulator_ = test::EmulatorProcess::fromFile("demo.json");
        ASSERT_TRUE(emulator_->isRunning()) << emulator_->error();
        ASSERT_TRUE(emulator_->clearLog());
    }

    int requestsNamed(const char *name) const {
        int count = 0;
        for (const QJsonObject &entry : emulator_->log()) {
            count += entry.value("request").toString() == QLatin1String(name) ? 1 : 0;
        }
        return count;
    }

    QTemporaryDir folder_;
    std::unique_ptr<test::EmulatorProcess> emulator_;
    test::EntryRunner entry_;
};

TEST_F(EntryAgainstEmulator, AdvancedViewIsWrittenAfterTheModelWasBuilt) {
    ASSERT_TRUE(test::createGlobalKey());

    EXPECT_EQ(entry_.run({"-v", "1"}), 0);

    EXPECT_EQ(test::globalAdvancedView(), "1");
    EXPECT_TRUE(entry_.boxes.empty());
    EXPECT_EQ(entry_.errors.str(), "");
    EXPECT_GT(requestsNamed("IOCTL_GET_CONTROLLER_COUNT"), 0)
        << "the device model enumerates the controllers before any option acts";
}

TEST_F(EntryAgainstEmulator, AdvancedViewCreatesNoGlobalKey) {
    EXPECT_EQ(entry_.run({"-v", "1"}), 0);
    EXPECT_EQ(test::globalAdvancedView(), "none");
}

TEST_F(EntryAgainstEmulator, DisplayOptionRefreshesTheControllerList) {
    ASSERT_TRUE(test::createGlobalKey());
    ASSERT_EQ(entry_.run({"-v", "0"}), 0);
    const int withoutDisplayOption = requestsNamed("IOCTL_GET_CONTROLLER_COUNT");
    ASSERT_TRUE(emulator_->clearLog());

    ASSERT_EQ(entry_.run({"-d", "1", "-v", "0"}), 0);

    EXPECT_GT(requestsNamed("IOCTL_GET_CONTROLLER_COUNT"), withoutDisplayOption);
    EXPECT_EQ(test::globalAdvancedView(), "0");
}

}  // namespace
}  // namespace korvex::app
