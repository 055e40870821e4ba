#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/hive/registry.h"
#include "platform/hive/regtext.h"
#include "registrytestsupport.h"

namespace korvex::platform {
namespace {

using test::RegistryFolderTest;
namespace error = registry_error;

constexpr int kWriters = 8;
constexpr int kValuesEach = 200;
constexpr int kSharedEvery = 10;
constexpr const char *kKeyPath = "SOFTWARE\\Acme\\Shared";

std::string valueName(int writer, int index) {
    return "W" + std::to_string(writer) + "_" + std::to_string(index);
}

class RegistryConcurrencyTest : public RegistryFolderTest {
protected:
    std::string hivePath() const { return inFolder("registry.reg"); }

    int writeValues(int writer) const {
        const RegistryHive hive(hivePath());
        RegistryKey key;
        if (hive.createKey(kKeyPath, key) != error::kSuccess) {
            return 1;
        }
        for (int index = 0; index < kValuesEach; ++index) {
            if (key.setValue(valueName(writer, index), RegistryValue::dword(static_cast<uint32_t>(
                                                           index))) != error::kSuccess) {
                return 2;
            }
            if (index % kSharedEvery == 0 &&
                key.setValue("Shared", RegistryValue::dword(static_cast<uint32_t>(
                                           writer * 1000 + index))) != error::kSuccess) {
                return 3;
            }
        }
        return 0;
    }

    // Polls the hive until told to stop; every file it finds must be whole.
    int readUntilStopped(const std::string &stopPath) const {
        const RegistryHive hive(hivePath());
        int reads = 0;
        while (::access(stopPath.c_str(), F_OK) != 0 || reads == 0) {
            const std::string text = readFile(hivePath());
            if (text.rfind("Windows Registry Editor Version 5.00\n", 0) != 0) {
                return 1;
            }
            if (!parseRegText(text).warnings.empty()) {
                return 2;
            }
            RegistryKey key;
            if (hive.openKey(kKeyPath, RegistryAccess::Read, key) != error::kSuccess) {
                return 3;
            }
            ++reads;
            // Polling flat out would only slow the writers down.
            ::usleep(1000);
        }
        return 0;
    }
};

TEST_F(RegistryConcurrencyTest, ParallelWritersLoseNoUpdateAndReadersSeeWholeFiles) {
    {
        const RegistryHive hive(hivePath());
        RegistryKey key;
        ASSERT_EQ(hive.createKey(kKeyPath, key), error::kSuccess);
    }
    const std::string stopPath = inFolder("stop");
    const pid_t reader = test::startChild([&] { return readUntilStopped(stopPath); });
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.push_back(test::startChild([this, writer] { return writeValues(writer); }));
    }
    for (int writer = 0; writer < kWriters; ++writer) {
        EXPECT_EQ(test::waitForChild(writers[static_cast<size_t>(writer)]), 0)
            << "writer " << writer;
    }
    writeFile(stopPath, "");
    EXPECT_EQ(test::waitForChild(reader), 0);

    const RegistryHive hive(hivePath());
    RegistryKey key;
    ASSERT_EQ(hive.openKey(kKeyPath, RegistryAccess::Read, key), error::kSuccess);
    EXPECT_EQ(key.valueNames().size(), static_cast<std::size_t>(kWriters * kValuesEach + 1));
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int index = 0; index < kValuesEach; ++index) {
            const std::optional<RegistryValue> value = key.value(valueName(writer, index));
            ASSERT_TRUE(value.has_value()) << valueName(writer, index);
            EXPECT_EQ(value->data, RegistryValue::dword(static_cast<uint32_t>(index)).data);
        }
    }
    const std::optional<RegistryValue> shared = key.value("Shared");
    ASSERT_TRUE(shared.has_value());
    const uint32_t last = uint32_t{shared->data[0]} | uint32_t{shared->data[1]} << 8;
    EXPECT_EQ(last % 1000 % kSharedEvery, 0u);
    EXPECT_LT(last / 1000, static_cast<uint32_t>(kWriters));
}

TEST_F(RegistryConcurrencyTest, ThreadsOfOneProcessShareAHive) {
    const RegistryHive hive(hivePath());
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int writer = 0; writer < 4; ++writer) {
        threads.emplace_back([&hive, &failures, writer] {
            RegistryKey key;
            for (int index = 0; index < 25; ++index) {
                if (hive.createKey(kKeyPath, key) != error::kSuccess ||
                    key.setValue(valueName(writer, index),
                                 RegistryValue::dword(static_cast<uint32_t>(index))) !=
                        error::kSuccess ||
                    !key.value(valueName(writer, index)).has_value()) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
    RegistryKey key;
    ASSERT_EQ(hive.openKey(kKeyPath, RegistryAccess::Read, key), error::kSuccess);
    EXPECT_EQ(key.valueNames().size(), 100u);
}

}  // namespace
}  // namespace korvex::platform
