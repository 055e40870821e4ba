// Golden transcripts: a Lua script runs against the emulator, and what it prints
// and every request the emulated drivers and firmware received are compared with
// a checked-in file. KORVEX_UPDATE_TRANSCRIPTS=1 rewrites the files instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonObject>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "devmgmt/reenumeration.h"
#include "emulatedmodel.h"
#include "script/jxtinterfacelua.h"
#include "support/filecontents.h"

namespace korvex::test {
namespace {

std::string transcriptFolder() {
    return std::string(std::getenv("KORVEX_SOURCE_DIR")) + "/tests/script/transcripts/";
}

std::string scenarioOf(const std::string &name) {
    const std::string scenario = fileContents(transcriptFolder() + name + ".json");
    return scenario.empty() ? "{}" : scenario;
}

std::string readAll(std::FILE *file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    return text;
}

// Request buffers of hundreds of bytes show their start and their length.
std::string shortHex(const QJsonValue &value) {
    const std::string hex = value.toString().toStdString();
    constexpr size_t kShown = 32;
    if (hex.size() <= 2 * kShown) {
        return hex;
    }
    return hex.substr(0, 2 * kShown) + "..(" + std::to_string(hex.size() / 2) + " bytes)";
}

std::string requestLine(const QJsonObject &entry) {
    std::ostringstream line;
    line << entry["channel"].toString().toStdString() << ' ' << entry["controller"].toInt() << ' '
         << entry["request"].toString().toStdString() << ' ' << shortHex(entry["in"]) << " > "
         << shortHex(entry["out"]);
    if (entry["status"].toInt() != 0) {
        line << " status " << entry["status"].toInt();
    }
    return line.str();
}

// A script that defines afterLoading() works on its configurations once they are
// listed, as the control panel would; what the panel then sees is printed.
void showConfigurations(script::JXTInterfaceLua &host) {
    lua_getglobal(host.state(), "afterLoading");
    const bool defined = lua_type(host.state(), -1) == LUA_TFUNCTION;
    lua_pop(host.state(), 1);
    if (!defined) {
        return;
    }
    host.callHandler("afterLoading", {});
    script::ScriptConfigurations &configurations = host.configurations();
    std::printf("title \"%s\" description \"%s\" revert %d\n",
                configurations.configurationTitle().c_str(),
                configurations.configurationDescription().c_str(), configurations.revertTimeout());
    for (const model::ConfigurationEntry &entry : configurations.configurations()) {
        std::printf("entry \"%s\" \"%s\" \"%s\"\n", entry.name.c_str(), entry.valueText.c_str(),
                    entry.customValueText.c_str());
    }
    std::printf("valid %d\n", configurations.isValidForCurrentController() ? 1 : 0);
    std::printf("custom %d\n", configurations.isCustom());
    std::printf("stored %d\n", configurations.storedConfigurationIndex());
}

// Pauses show in the transcript instead of taking time.
class PrintingSleeper : public platform::Sleeper {
public:
    void sleepMs(unsigned milliseconds) override { std::printf("(sleep %u ms)\n", milliseconds); }
};

class Transcript : public EmulatedModelTest, public ::testing::WithParamInterface<const char *> {
protected:
    Transcript() : EmulatedModelTest(scenarioOf(GetParam())) {}
};

TEST_P(Transcript, MatchesItsExpectedFile) {
    const std::string name = GetParam();
    useDisplays(2);
    model::QWDriverInterface &deviceModel = build();
    ASSERT_TRUE(emulator_.clearLog());

    // The script's own print() writes to standard output, as the host does.
    std::FILE *output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    std::fflush(stdout);
    const int savedOutput = dup(STDOUT_FILENO);
    dup2(fileno(output), STDOUT_FILENO);
    {
        PrintingSleeper sleeper;
        script::JXTInterfaceLua host(deviceModel, sleeper, devmgmt::reEnumerateSystemControllers,
                                     stdout);
        const bool succeeded = host.runStartupScript(transcriptFolder() + name + ".lua");
        std::printf("result %s\n", succeeded ? "ok" : "failed");
        if (succeeded) {
            host.loadConfigurations();
            showConfigurations(host);
        }
    }
    std::fflush(stdout);
    dup2(savedOutput, STDOUT_FILENO);
    close(savedOutput);
    std::string actual = "-- output\n" + readAll(output) + "-- requests\n";
    std::fclose(output);
    for (const QJsonObject &entry : emulator_.log()) {
        actual += requestLine(entry) + "\n";
    }
    // Chunk names and file names carry the checkout's path (which Lua shortens to
    // "..." and its last characters when it is long), stack listings the state's
    // addresses.
    actual = std::regex_replace(actual, std::regex("[^\\s\"]*/([A-Za-z0-9_-]+\\.(lua|txt))"), "$1");
    actual = std::regex_replace(actual, std::regex("\t0x[0-9a-f]+\n"), "\t<address>\n");
    actual = std::regex_replace(actual, std::regex("[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}"),
                                "<build date>");

    const std::string expectedPath = transcriptFolder() + name + ".expected";
    if (std::getenv("KORVEX_UPDATE_TRANSCRIPTS") != nullptr) {
        std::ofstream(expectedPath) << actual;
    }
    EXPECT_EQ(actual, fileContents(expectedPath));
}

INSTANTIATE_TEST_SUITE_P(Scripts, Transcript,
                         ::testing::Values("globals", "keystore", "keystorenoend", "keystorefull",
                                           "keystorewrap", "ram", "driver", "scripterror",
                                           "configurations", "configurationstemp",
                                           "configurationscap", "flashreports", "flashbytes"),
                         [](const auto &testInfo) { return std::string(testInfo.param); });

}  // namespace
}  // namespace korvex::test
