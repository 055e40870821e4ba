/*
 * Finds the Program Files folder and writes it as a C string into the caller's buffer. The path
 * set in the registry hive is tried first; when that attempt reports failure, the platform's own
 * folder takes its place. Both sources meet in one final bounded copy, so cutting and termination
 * are handled once.
 */
#include "config/programfilespath.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "config/environmentstrings.h"
#include "platform/system/paths.h"

namespace korvex::config {

namespace {

constexpr const char *kCurrentVersionKey = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr const char *kProgramFilesValue = "ProgramFilesPath";
constexpr uint32_t kQueryBufferSize = 260;
// A 32-bit program is shown the 32-bit folder; the suite lives in the 64-bit one.
constexpr std::string_view kThirtyTwoBitSuffix = " (x86)";

bool programFilesFromHive(const platform::RegistryHive &hive, size_t bufferSize,
                          std::string &path) {
    platform::RegistryKey key;
    if (hive.openKey(kCurrentVersionKey, platform::RegistryAccess::Read, key) !=
        platform::registry_error::kSuccess) {
        return false;
    }
    uint8_t data[kQueryBufferSize] = {};
    uint32_t size = sizeof data;
    uint32_t type = 0;
    if (key.queryValue(kProgramFilesValue, &type, data, size) !=
            platform::registry_error::kSuccess ||
        (type != platform::registry_type::kString &&
         type != platform::registry_type::kExpandString)) {
        return false;
    }
    const auto *text = reinterpret_cast<const char *>(data);
    // The text ends at the first zero or after size bytes, so the value needs no terminator of its
    // own.
    std::string expanded = expandEnvironmentStrings(std::string_view(text, strnlen(text, size)));
    // A path cut to the buffer would name another folder; an empty one names none.
    if (expanded.empty() || expanded.size() >= bufferSize) {
        return false;
    }
    // The fit was tested before this cut: "C:\Program Files (x86)" has 22 characters and needs a
    // buffer of 23, though only the 16 of "C:\Program Files" remain. Text after the suffix goes
    // too.
    const size_t suffix = expanded.find(kThirtyTwoBitSuffix);
    if (suffix != std::string::npos) {
        expanded.resize(suffix);
    }
    path = std::move(expanded);
    return true;
}

}  // namespace

void getProgramFilesPath(const platform::RegistryHive &hive, char *buffer, size_t size) {
    if (buffer == nullptr || size == 0) {
        return;
    }
    std::string path;
    if (!programFilesFromHive(hive, size, path)) {
        path = platform::programFilesDir();
    }
    const size_t copied = std::min(path.size(), size - 1);
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
}

}  // namespace korvex::config
