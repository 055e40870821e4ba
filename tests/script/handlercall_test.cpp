// The configuration handlers are called in the state the start-up script left; a
// handler the script lacks gives 0, is reported like a script error and is named.
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "modelfixture.h"
#include "script/jxtinterfacelua.h"

namespace korvex::test {
namespace {

std::vector<std::string> warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtWarningMsg) {
        warnings.push_back(message.toStdString());
    }
}

constexpr const char *kScript = R"(
function isCustomHandler() return 1 end
function readConfigurationHandler(index) error("cannot read " .. index) end
isValidForCurrentControllerHandler = 7
)";

struct HandlerCase {
    const char *handler;
    lua_Number result;
    const char *report;   // the text on the host's output
    const char *warning;  // empty when nothing is named
};

const HandlerCase kHandlerCases[] = {
    {"isCustomHandler", 1, "", ""},
    {"getNumConfigurationsHandler", 0,
     "Lua Script Error\n"
     "dumpstack -- attempt to call a nil value\n"
     "  1    string\t\"attempt to call a nil value\"\n"
     "dumpstack -- END\n",
     "JXTInterfaceLua::callHandler: the script has no handler getNumConfigurationsHandler (a "
     "nil value)"},
    {"isValidForCurrentControllerHandler", 0,
     "Lua Script Error\n"
     "dumpstack -- attempt to call a number value\n"
     "  1    string\t\"attempt to call a number value\"\n"
     "dumpstack -- END\n",
     "JXTInterfaceLua::callHandler: the script has no handler "
     "isValidForCurrentControllerHandler (a number value)"},
    // The error's own message tells where it was raised.
    {"readConfigurationHandler", 0,
     "Lua Script Error\n"
     "dumpstack -- handlers.lua:3: cannot read 2\n"
     "  1    string\t\"handlers.lua:3: cannot read 2\"\n"
     "dumpstack -- END\n",
     ""},
};

class HandlerCallTest : public ModelFixture, public ::testing::WithParamInterface<HandlerCase> {
protected:
    HandlerCallTest() : output_(std::tmpfile()) {
        warnings.clear();
        previousHandler_ = qInstallMessageHandler(collectWarnings);
    }
    ~HandlerCallTest() override {
        qInstallMessageHandler(previousHandler_);
        std::fclose(output_);
    }

    std::string output() {
        std::fflush(output_);
        std::rewind(output_);
        std::string text;
        for (int character = std::fgetc(output_); character != EOF;
             character = std::fgetc(output_)) {
            text.push_back(static_cast<char>(character));
        }
        return text;
    }

    std::FILE *output_;
    QtMessageHandler previousHandler_ = nullptr;
};

TEST_P(HandlerCallTest, ALackingHandlerIsReportedAndNamed) {
    // Lua names the chunk by its path; the script lies in the current folder.
    std::ofstream("handlers.lua") << kScript;
    script::JXTInterfaceLua host(build(), sleeper_, {}, output_);
    ASSERT_TRUE(host.runStartupScript("handlers.lua"));
    ASSERT_EQ("", output());

    EXPECT_EQ(GetParam().result, host.callHandler(GetParam().handler, {2}));
    EXPECT_EQ(GetParam().report, output());
    const std::vector<std::string> named = *GetParam().warning != '\0'
                                               ? std::vector<std::string>{GetParam().warning}
                                               : std::vector<std::string>{};
    EXPECT_EQ(named, warnings);
    // The state survives for the next call.
    EXPECT_EQ(1, host.callHandler("isCustomHandler", {}));
}

INSTANTIATE_TEST_SUITE_P(Handlers, HandlerCallTest, ::testing::ValuesIn(kHandlerCases),
                         [](const auto &testInfo) { return std::string(testInfo.param.handler); });

}  // namespace
}  // namespace korvex::test
