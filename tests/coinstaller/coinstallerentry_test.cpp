#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "coinstaller/coinstallerfixture.h"
#include "coinstaller/coinstallerinterface.h"
#include "platform/system/platformversion.h"

// Stands in for a device: the callbacks below hand out and replace params, readable set to false
// makes reading fail, and writes counts the write-backs.
struct KorvexDeviceInfoData {
    KorvexDeviceInstallParams params;
    bool readable = true;
    int writes = 0;
};

namespace korvex::test {

namespace {

using namespace coinstaller;

int getParams(KorvexDeviceInfoSet *, KorvexDeviceInfoData *device,
              KorvexDeviceInstallParams *params) {
    // Returning 0 reports failure and leaves the caller's parameters untouched.
    if (!device->readable) {
        return 0;
    }
    *params = device->params;
    return 1;
}

int setParams(KorvexDeviceInfoSet *, KorvexDeviceInfoData *device,
              const KorvexDeviceInstallParams *params) {
    device->params = *params;
    ++device->writes;
    return 1;
}

// The library of the build, loaded as device installation loads it, over a private
// hive and an empty Program Files folder (so a launch sequence starts nothing).
class CoInstallerEntry : public CoInstallerFixture {
protected:
    void SetUp() override {
        CoInstallerFixture::SetUp();
        // The variables are set before the library is loaded, so they are in place whether it
        // reads them on loading or in a call.
        setenv("KORVEX_REGISTRY", folder_.file("registry.reg").c_str(), 1);
        setenv("KORVEX_PROGRAM_FILES", folder_.file("programs").c_str(), 1);
        // RTLD_NOW resolves every function at load time, so a missing one fails here and not in
        // the middle of a test.
        library_ = dlopen(KORVEX_DUNMARK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        entry_ = reinterpret_cast<KorvexCoInstallerEntry *>(dlsym(library_, kEntryName));
        ASSERT_NE(entry_, nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the library may not
        // have been loaded.
        if (library_ != nullptr) {
            dlclose(library_);
        }
        unsetenv("KORVEX_PLATFORM_VERSION");
    }

    uint32_t call(uint32_t installFunction, bool postProcessing = false) {
        KorvexCoInstallerContext context{postProcessing ? 1 : 0, 0, nullptr};
        return entry_(installFunction, &set_, &device_, &context);
    }

    void *library_ = nullptr;
    KorvexCoInstallerEntry *entry_ = nullptr;
    KorvexDeviceInfoSet set_{getParams, setParams};
    KorvexDeviceInfoData device_{{0x11, 0x40}};
};

TEST_F(CoInstallerEntry, AsksForPostProcessingOfTheDeviceInstallationOnly) {
    EXPECT_EQ(call(DIF_INSTALLDEVICE), ERROR_DI_POSTPROCESSING_REQUIRED);
    EXPECT_EQ(call(DIF_INSTALLDEVICE, true), NO_ERROR);
    KorvexCoInstallerContext context{0, 0, nullptr};
    // A null context is accepted and treated as the first pass, not as post-processing.
    EXPECT_EQ(entry_(DIF_INSTALLDEVICE, &set_, &device_, nullptr),
              ERROR_DI_POSTPROCESSING_REQUIRED);
    // Codes it has nothing to do for: select device, allow install, install
    // interfaces, remove, properties.
    for (const uint32_t other : {0x01u, 0x18u, 0x20u, 0x05u, 0x04u}) {
        EXPECT_EQ(entry_(other, &set_, &device_, &context), NO_ERROR) << other;
    }
    EXPECT_EQ(device_.writes, 0);
}

TEST_F(CoInstallerEntry, VistaAndLaterGetTheFinishInstallFlagAddedToTheirOwn) {
    for (const char *version : {"", "6.0", "10.0"}) {
        SCOPED_TRACE(version);
        setenv("KORVEX_PLATFORM_VERSION", version, 1);
        // Restored in each round, so the flag has to be added again and cannot be left from the
        // previous version. 0x40 with 0x08 added gives the expected 0x48, and Flags stays as it
        // was.
        device_.params = {0x11, 0x40};
        EXPECT_EQ(call(DIF_NEWDEVICEWIZARD_FINISHINSTALL), NO_ERROR);
        EXPECT_EQ(device_.params.Flags, 0x11u);
        EXPECT_EQ(device_.params.FlagsEx, 0x48u);
    }
    EXPECT_EQ(globalValue("CoInstallerDetectedWinXP"), std::nullopt);

    // Parameters that cannot be read are not written back.
    device_.readable = false;
    // The rounds above have already counted writes, so the counter starts again from zero.
    device_.writes = 0;
    EXPECT_EQ(call(DIF_NEWDEVICEWIZARD_FINISHINSTALL), NO_ERROR);
    EXPECT_EQ(device_.writes, 0);
}

TEST_F(CoInstallerEntry, OlderOrUnknownPlatformsAreMarkedInsteadOfFlagged) {
    for (const char *version : {"5.1", "5.2", "unknown"}) {
        SCOPED_TRACE(version);
        setenv("KORVEX_PLATFORM_VERSION", version, 1);
        seedHive("");
        EXPECT_EQ(call(DIF_NEWDEVICEWIZARD_FINISHINSTALL), NO_ERROR);
        EXPECT_EQ(device_.writes, 0);
        EXPECT_EQ(globalValue("CoInstallerDetectedWinXP"), 1u);
        // Nothing to start in an empty Program Files folder: not marked as launched.
        EXPECT_EQ(globalValue("CoInstallAppsLaunched"), std::nullopt);
    }
}

// A setting counts as a version only as two numbers joined by one dot; a missing part, a third
// part, a sign or letters give no version at all, not the default.
TEST(PlatformVersion, IsNtTenUnlessTheVariableNamesAnother) {
    struct Case {
        const char *setting;  // null: unset
        std::optional<std::pair<uint32_t, uint32_t>> version;
    };
    const Case cases[] = {
        {nullptr, {{10, 0}}},   {"", {{10, 0}}},
        {"5.1", {{5, 1}}},      {"6.3", {{6, 3}}},
        {"5", std::nullopt},    {"5.", std::nullopt},
        {".1", std::nullopt},   {"5.1.2600", std::nullopt},
        {"-5.1", std::nullopt}, {"xp", std::nullopt},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.setting == nullptr ? "unset" : test.setting);
        if (test.setting == nullptr) {
            unsetenv("KORVEX_PLATFORM_VERSION");
        } else {
            setenv("KORVEX_PLATFORM_VERSION", test.setting, 1);
        }
        const auto version = platform::platformVersion();
        // Stops the test on a mismatch, so test.version is known to hold a value when it is
        // dereferenced below.
        ASSERT_EQ(version.has_value(), test.version.has_value());
        if (version) {
            EXPECT_EQ(version->majorVersion, test.version->first);
            EXPECT_EQ(version->minorVersion, test.version->second);
        }
    }
    // The environment belongs to the whole process, so the last setting must not reach later
    // tests.
    unsetenv("KORVEX_PLATFORM_VERSION");
}

TEST(CoInstallerLibrary, ExportsTheEntryAndNothingElse) {
    const ProgramRun symbols =
        runProgram("nm", {"-D", "--defined-only", KORVEX_DUNMARK_LIBRARY}, ".");
    ASSERT_EQ(symbols.exitCode, 0) << symbols.errors;
    std::vector<std::string> names;
    for (const std::string &line : linesOf(symbols.output)) {
        // nm prints address, type and name, so the name follows the last space. Without a space
        // rfind gives npos, and npos + 1 wraps to 0, which keeps the whole line.
        names.push_back(line.substr(line.rfind(' ') + 1));
    }
    EXPECT_EQ(names, std::vector<std::string>{"KORVEXCoInstaller"});
}

}  // namespace

}  // namespace korvex::test
