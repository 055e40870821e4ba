#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include "support/processstate.h"

namespace korvex::platform {
namespace {

using test::EnvironmentOverride;

struct PathCase {
    const char *variable;
    const char *value;  // null: unset
    std::string (*function)();
    const char *expected;
};

class PathTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathTest, FollowsItsVariableOrDefault) {
    const PathCase &testCase = GetParam();
    const EnvironmentOverride override(testCase.variable, testCase.value);
    EXPECT_EQ(testCase.function(), testCase.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Locations, PathTest,
    testing::Values(
        PathCase{"KORVEX_REGISTRY", nullptr, registryHivePath, "/var/lib/korvex/registry.reg"},
        PathCase{"KORVEX_REGISTRY", "/t/hive.reg", registryHivePath, "/t/hive.reg"},
        PathCase{"KORVEX_RUNTIME_DIR", nullptr, runtimeDir, "/run/korvex"},
        PathCase{"KORVEX_RUNTIME_DIR", "", runtimeDir, "/run/korvex"},
        PathCase{"KORVEX_PROGRAM_FILES", nullptr, programFilesDir, "/opt"},
        PathCase{"KORVEX_PROGRAM_FILES", "/t/pf", programFilesDir, "/t/pf"},
        PathCase{"KORVEX_WINDOWS_DIR", nullptr, windowsDir, "/usr/share/korvex"},
        PathCase{"KORVEX_WINDOWS_DIR", "/t/win", windowsDir, "/t/win"},
        PathCase{"KORVEX_COMMON_APPDATA", nullptr, commonAppDataDir, "/var/lib"},
        PathCase{"KORVEX_COMMON_APPDATA", "/t/data", commonAppDataDir, "/t/data"},
        PathCase{"TMPDIR", nullptr, tempDir, "/tmp"},
        PathCase{"TMPDIR", "/t/tmp", tempDir, "/t/tmp"},
        PathCase{"KORVEX_RUNTIME_DIR", nullptr, driverSocketPath, "/run/korvex/USBQmr"},
        PathCase{"KORVEX_RUNTIME_DIR", "/t/run", driverSocketPath, "/t/run/USBQmr"},
        PathCase{"KORVEX_RUNTIME_DIR", "/t/run/", hidHubSocketPath, "/t/run/hid"},
        PathCase{"KORVEX_RUNTIME_DIR", "/t/run", emulatorControlSocketPath, "/t/run/emu"},
        PathCase{"TMPDIR", "/t/tmp", debugLogPath, "/t/tmp/korvex.log"},
        PathCase{"TMPDIR", nullptr, debugLogPath, "/tmp/korvex.log"}));

}  // namespace
}  // namespace korvex::platform
