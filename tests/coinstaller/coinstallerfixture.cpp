#include "coinstaller/coinstallerfixture.h"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "link/littleendian.h"
#include "platform/hive/registry.h"
#include "support/filecontents.h"

namespace korvex::test {

namespace {

// Empty fields in the middle are kept, but a separator at the very end adds none: "a\t\tb" gives
// three parts, "a\t" gives one, and empty text gives none.
std::vector<std::string> split(const std::string &text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<ProgramRecord> parseRecords(const std::string &text) {
    std::vector<ProgramRecord> parsed;
    for (const std::string &line : linesOf(text)) {
        const std::vector<std::string> fields = split(line, '\t');
        // Lines with fewer than the five fixed fields are skipped, so the indexing below stays in
        // range; fields from the sixth on become the words.
        if (fields.size() < 5) {
            continue;
        }
        parsed.push_back({fields[0], fields[1], fields[2] == "set", std::stoll(fields[3]),
                          std::stoi(fields[4]),
                          std::vector<std::string>(fields.begin() + 5, fields.end())});
    }
    return parsed;
}

}  // namespace

std::vector<std::string> linesOf(const std::string &text) {
    return split(text, '\n');
}

void CoInstallerFixture::SetUp() {
    std::filesystem::create_directories(suiteFolder());
    std::filesystem::create_directories(hostFolder());
}

void CoInstallerFixture::installPrograms(const std::vector<std::string> &names) const {
    for (const std::string &name : names) {
        // Without a copy option copy_file throws when the target exists, so a name can be
        // installed once per test.
        std::filesystem::copy_file(KORVEX_RECORDING_PROGRAM, suiteFolder() + "/" + name);
    }
}

void CoInstallerFixture::seedHive(const std::string &regText) const {
    const platform::RegistryHive hive(folder_.file("registry.reg"));
    ASSERT_EQ(0, hive.importText("Windows Registry Editor Version 5.00\n\n" + regText));
}

std::optional<uint32_t> CoInstallerFixture::globalValue(const std::string &name) const {
    const platform::RegistryHive hive(folder_.file("registry.reg"));
    platform::RegistryKey key;
    if (hive.openKey("SOFTWARE\\Quillmoor\\CurrentVersion\\Global", platform::RegistryAccess::Read,
                     key) != 0) {
        return std::nullopt;
    }
    const auto value = key.value(name);
    // A missing key, a missing value, another type and a wrong size all come back as nullopt.
    if (!value || value->type != platform::registry_type::kDWord || value->data.size() != 4) {
        return std::nullopt;
    }
    return link::loadU32(value->data.data());
}

ProgramRun CoInstallerFixture::runHost(const std::map<std::string, std::string> &variables) const {
    std::map<std::string, std::string> environment{
        {"KORVEX_REGISTRY", folder_.file("registry.reg")},
        {"KORVEX_PROGRAM_FILES", folder_.file("programs")},
        {"KORVEX_TEST_RECORD", folder_.file("record.txt")},
        {"KORVEX_PLATFORM_VERSION", ""}};
    for (const auto &[name, value] : variables) {
        // Assignment replaces a default of the same name, so a test can pass "5.1" over the empty
        // platform version.
        environment[name] = value;
    }
    return runProgram(KORVEX_DUNMARK_HOST, {"--library", KORVEX_DUNMARK_LIBRARY}, hostFolder(),
                      environment);
}

std::vector<ProgramRecord> CoInstallerFixture::records(size_t expected) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<ProgramRecord> found;
    for (;;) {
        found = parseRecords(fileContents(folder_.file("record.txt")));
        // After ten seconds fewer records than expected may be returned, so callers check the
        // count. With 0 expected the first read returns at once.
        if (found.size() >= expected || std::chrono::steady_clock::now() > deadline) {
            return found;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace korvex::test
