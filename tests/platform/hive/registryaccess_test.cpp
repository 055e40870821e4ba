#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/hive/registry.h"
#include "registrytestsupport.h"

namespace korvex::platform {
namespace {

using test::RegistryFolderTest;
using test::runInChild;
namespace error = registry_error;

constexpr uid_t kUnprivileged = 65534;
constexpr const char *kKeyPath = "SOFTWARE\\Acme";

// The rights the opening user has on the hive and its folder, as rwx bits.
struct AccessCase {
    const char *description;
    mode_t hiveRights;
    mode_t folderRights;
    long readOpen;
    long fullOpen;
};

class RegistryAccessTest : public RegistryFolderTest,
                           public ::testing::WithParamInterface<AccessCase> {
protected:
    // Root passes every permission check, so as root the opening is done by an
    // unprivileged child and the rights are those the files grant to others.
    static mode_t modeGranting(mode_t rights) {
        return ::geteuid() == 0 ? (0700 | rights) : (rights << 6);
    }
    static bool becomeTheOpeningUser() {
        return ::geteuid() != 0 || (::setgid(kUnprivileged) == 0 && ::setuid(kUnprivileged) == 0);
    }
};

TEST_P(RegistryAccessTest, OpenNeedsTheRightsOfTheCallingUser) {
    const AccessCase &test = GetParam();
    const std::string folder = inFolder("machine");
    const std::string hivePath = folder + "/registry.reg";
    {
        const RegistryHive hive(hivePath);
        RegistryKey key;
        ASSERT_EQ(hive.createKey(kKeyPath, key), error::kSuccess);
        ASSERT_EQ(key.setValue("A", RegistryValue::dword(1)), error::kSuccess);
    }
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(hivePath.c_str(), modeGranting(test.hiveRights)), 0);
    ASSERT_EQ(::chmod(folder.c_str(), modeGranting(test.folderRights)), 0);

    const int failures = runInChild([&] {
        if (!becomeTheOpeningUser()) {
            return 100;
        }
        const RegistryHive hive(hivePath);
        RegistryKey key;
        int failed = 0;
        if (hive.openKey(kKeyPath, RegistryAccess::Read, key) != test.readOpen) {
            failed |= 1;
        }
        if (hive.openKey(kKeyPath, RegistryAccess::FullAccess, key) != test.fullOpen) {
            failed |= 2;
        }
        const long expectedWrite = test.fullOpen;
        if (hive.createKey("SOFTWARE\\Acme\\New", key) != expectedWrite) {
            failed |= 4;
        }
        if (expectedWrite == error::kSuccess &&
            key.setValue("B", RegistryValue::dword(2)) != error::kSuccess) {
            failed |= 8;
        }
        return failed;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(failures, 0) << test.description;

    struct stat status {};
    ASSERT_EQ(::stat(hivePath.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, modeGranting(test.hiveRights)) << test.description;
}

INSTANTIATE_TEST_SUITE_P(Rights, RegistryAccessTest,
                         ::testing::Values(AccessCase{"read-only hive", 04, 05, error::kSuccess,
                                                      error::kAccessDenied},
                                           AccessCase{"writable hive in a read-only folder", 06, 05,
                                                      error::kSuccess, error::kAccessDenied},
                                           AccessCase{"writable hive and folder", 06, 07,
                                                      error::kSuccess, error::kSuccess},
                                           AccessCase{"unreadable hive", 00, 07,
                                                      error::kAccessDenied, error::kAccessDenied}));

// The way the package shares the hive: a set-group-ID folder of a group whose
// members may write. A new hive there is the group's with group write, and a
// member's rewrite leaves it so for the next member.
TEST_F(RegistryFolderTest, AHiveInAGroupsFolderStaysWritableForTheGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can hand a folder to another group";
    }
    static constexpr gid_t kSharingGroup = 4242;
    const std::string folder = inFolder("shared");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.c_str(), 0, kSharingGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    const std::string hivePath = folder + "/registry.reg";
    {
        const RegistryHive hive(hivePath);
        RegistryKey key;
        ASSERT_EQ(hive.createKey(kKeyPath, key), error::kSuccess);
    }
    const auto expectShared = [&hivePath](const char *when) {
        struct stat status {};
        ASSERT_EQ(::stat(hivePath.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0664U) << when;
        EXPECT_EQ(status.st_gid, kSharingGroup) << when;
    };
    expectShared("made by root");

    const int failures = runInChild([&] {
        const gid_t groups[] = {kSharingGroup};
        if (::setgroups(1, groups) != 0 || ::setgid(kUnprivileged) != 0 ||
            ::setuid(kUnprivileged) != 0) {
            return 100;
        }
        const RegistryHive hive(hivePath);
        RegistryKey key;
        return hive.openKey(kKeyPath, RegistryAccess::FullAccess, key) == error::kSuccess &&
                       key.setValue("B", RegistryValue::dword(2)) == error::kSuccess
                   ? 0
                   : 1;
    });
    EXPECT_EQ(failures, 0);
    expectShared("rewritten by a member");
}

}  // namespace
}  // namespace korvex::platform
