#include "app/velmoraentry.h"

#include <QApplication>
#include <QtGlobal>
#include <memory>
#include <string>
#include <vector>

#include "app/calibrationrun.h"
#include "app/configuredcommandline.h"
#include "app/oneshotactions.h"
#include "app/optionhandling.h"
#include "app/optionparser.h"
#include "app/singleinstance.h"
#include "link/scriptlink.h"
#include "model/qwdriverinterface.h"
#include "platform/displays.h"
#include "platform/driverdevice.h"
#include "platform/hid.h"
#include "platform/registry.h"
#include "platform/sleeper.h"

namespace korvex::app {

namespace {

// The real platform services, built after the single-instance check so that a
// second instance touches nothing.
struct SystemServices {
    platform::RegistryHive registry;
    platform::SocketDriverDevice driverDevice;
    std::unique_ptr<platform::Hid> hid = platform::createSystemHid();
    platform::QtDisplaySource displays;
    platform::SystemSleeper sleeper;

    model::PlatformServices services() {
        return model::PlatformServices{registry, driverDevice, *hid, displays, sleeper};
    }
};

// The script link's operations reach the controllers through the one device model
// while it lives.
class ScriptLinkRegistration {
public:
    explicit ScriptLinkRegistration(model::QWDriverInterface &model) {
        link::registerDeviceModel(&model);
    }
    ~ScriptLinkRegistration() { link::registerDeviceModel(nullptr); }
    ScriptLinkRegistration(const ScriptLinkRegistration &) = delete;
    ScriptLinkRegistration &operator=(const ScriptLinkRegistration &) = delete;
};

// Arrives with the scripting host: hands it the device model, empties the debug log,
// runs "default.lua" and loads the controller configurations.
void startScriptingHost(model::QWDriverInterface &) {}

// Arrives with the communication wait box of the control panel.
void createCommunicationWaitBox() {}

// Arrives with the communication wait box: its show and hide become the device
// model's begin and end hooks.
void registerCommunicationHooks(model::QWDriverInterface &) {}

// Arrives with the control panel (TabDialog); returns the event loop's result.
int runControlPanel(model::QWDriverInterface &, std::ostream &errors) {
    errors << "velmora: the control panel is not available in this build\n";
    return 0;
}

std::vector<std::string> argumentWords(int argc, char **argv) {
    std::vector<std::string> words;
    for (int index = 0; index < argc; ++index) {
        words.emplace_back(argv[index]);
    }
    return words;
}

// With no arguments an installer's configuration may supply them.
std::vector<std::string> commandLineWords(std::vector<std::string> words,
                                          const model::GlobalSettings &settings,
                                          std::ostream &output) {
    if (words.size() != 1 || !settings.commandLineForce || settings.commandLine.empty()) {
        return words;
    }
    std::vector<std::string> configured = configuredCommandLine(words[0], settings.commandLine);
    for (const std::string &word : configured) {
        output << word << '\n';
    }
    output.flush();
    return configured;
}

}  // namespace

int runVelmora(int argc, char **argv, const EntryOutput &out) {
    // QApplication keeps a reference to the count and takes its own options out.
    int argumentCount = argc;
    QApplication application(argumentCount, argv);

    SingleInstance instance;
    switch (instance.acquire()) {
        case SingleInstance::Result::OtherInstance:
            qWarning("Can't start more than one instance of the application.");
            return 0;
        case SingleInstance::Result::Failed:
            // Not knowing whether another instance talks to the drivers, do not start one.
            out.errors << "velmora: " << instance.error() << '\n';
            return 1;
        case SingleInstance::Result::Acquired:
            if (!instance.segmentProblem().isEmpty()) {
                out.errors << "velmora: no instance segment: "
                           << instance.segmentProblem().toStdString() << '\n';
            }
            break;
    }

    SystemServices system;
    model::QWDriverInterface model(system.services());
    const ScriptLinkRegistration scriptLink(model);
    startScriptingHost(model);
    createCommunicationWaitBox();
    const std::vector<std::string> words =
        commandLineWords(argumentWords(argumentCount, argv), *model.globalSettings(), out.output);
    registerCommunicationHooks(model);

    const ParseResult parsed = parseOptions(words, kOptionString, processEnvironment());
    const DisplayRefresh refreshDisplays = [&model] {
        model.refreshLists();
        std::vector<std::string> names;
        for (int32_t index = 0; index < model.displayCount(); ++index) {
            names.push_back(model.displayRecord(index)->deviceName);
        }
        return names;
    };
    CommandLineState state;
    for (const ParsedOption &option : parsed.options) {
        const OptionOutcome outcome = applyOption(option, state, refreshDisplays);
        if (outcome.kind == OptionOutcome::Kind::Error) {
            out.messages.information(QString(), outcome.errorText);
            return 1;
        }
        if (outcome.kind == OptionOutcome::Kind::OneShot) {
            runOneShotAction(model, outcome.action, outcome.value);
            return 0;
        }
    }

    const QString unsupportedTitle = QCoreApplication::translate("main", "unsupported option");
    for (const std::string &word : parsed.argumentWords()) {
        out.messages.information(unsupportedTitle, QString::fromLocal8Bit(word));
    }

    if (state.calibrationRequested) {
        state.runControlPanel = false;
        const std::unique_ptr<QDialog> window = buildCalibrationWindow(model, state);
        return QApplication::exec();
    }
    return runControlPanel(model, out.errors);
}

}  // namespace korvex::app
