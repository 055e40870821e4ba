// Golden transcripts: a Lua script runs against the emulator, and what it prints
// and every request the emulated drivers and firmware received are compared with
// a checked-in file. KORVEX_UPDATE_TRANSCRIPTS=1 rewrites the files instead.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "emulatedmodel.h"
#include "script/jxtinterfacelua.h"
#include "support/filecontents.h"

namespace korvex::test {
namespace {

std::string transcriptFolder() {
    return std::string(std::getenv("KORVEX_SOURCE_DIR")) + "/tests/script/transcripts/";
}

std::string scenarioOf(const std::string &name) {
    std::ifstream file(transcriptFolder() + name + ".json");
    if (!file) {
        return "{}";
    }
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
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

std::string requestLine(const QJsonObject &entry) {
    std::ostringstream line;
    line << entry["channel"].toString().toStdString() << ' ' << entry["controller"].toInt() << ' '
         << entry["request"].toString().toStdString() << ' '
         << entry["in"].toString().toStdString() << " > "
         << entry["out"].toString().toStdString();
    if (entry["status"].toInt() != 0) {
        line << " status " << entry["status"].toInt();
    }
    return line.str();
}

// A script that defines afterLoading() works on its configurations once they are
// listed, as the control panel would; what the panel then sees is printed.
void showConfigurations(script::JXTInterfaceLua &host, std::FILE *output) {
    lua_getglobal(host.state(), "afterLoading");
    const bool defined = lua_type(host.state(), -1) == LUA_TFUNCTION;
    lua_pop(host.state(), 1);
    if (!defined) {
        return;
    }
    host.callHandler("afterLoading", {});
    script::ScriptConfigurations &configurations = host.configurations();
    std::fprintf(output, "title \"%s\" description \"%s\" revert %d\n",
                 configurations.configurationTitle().c_str(),
                 configurations.configurationDescription().c_str(),
                 configurations.revertTimeout());
    for (const model::ConfigurationEntry &entry : configurations.configurations()) {
        std::fprintf(output, "entry \"%s\" \"%s\" \"%s\"\n", entry.name.c_str(),
                     entry.valueText.c_str(), entry.customValueText.c_str());
    }
    std::fprintf(output, "valid %d\n", configurations.isValidForCurrentController() ? 1 : 0);
    std::fprintf(output, "custom %d\n", configurations.isCustom());
    std::fprintf(output, "stored %d\n", configurations.storedConfigurationIndex());
}

class Transcript : public EmulatedModelTest, public ::testing::WithParamInterface<const char *> {
protected:
    Transcript() : EmulatedModelTest(scenarioOf(GetParam())) {}
};

TEST_P(Transcript, MatchesItsExpectedFile) {
    const std::string name = GetParam();
    useDisplays(2);
    model::QWDriverInterface &deviceModel = build();
    ASSERT_TRUE(emulator_.clearLog());

    std::FILE *output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    {
        script::JXTInterfaceLua host(deviceModel, sleeper_, {}, output);
        const bool succeeded = host.runStartupScript(transcriptFolder() + name + ".lua");
        std::fprintf(output, "result %s\n", succeeded ? "ok" : "failed");
        if (succeeded) {
            host.loadConfigurations();
            showConfigurations(host, output);
        }
    }
    std::string actual = "-- output\n" + readAll(output) + "-- requests\n";
    std::fclose(output);
    for (const QJsonObject &entry : emulator_.log()) {
        actual += requestLine(entry) + "\n";
    }
    // Chunk names carry the checkout's path.
    for (size_t at = actual.find(transcriptFolder()); at != std::string::npos;
         at = actual.find(transcriptFolder())) {
        actual.replace(at, transcriptFolder().size(), "");
    }

    const std::string expectedPath = transcriptFolder() + name + ".expected";
    if (std::getenv("KORVEX_UPDATE_TRANSCRIPTS") != nullptr) {
        std::ofstream(expectedPath) << actual;
    }
    EXPECT_EQ(actual, fileContents(expectedPath));
}

INSTANTIATE_TEST_SUITE_P(Scripts, Transcript,
                         ::testing::Values("keystore", "keystorenoend", "ram", "scripterror",
                                           "configurations",
                                           "flashreports", "flashbytes"),
                         [](const auto &info) { return std::string(info.param); });

}  // namespace
}  // namespace korvex::test
