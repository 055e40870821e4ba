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
#include "calscreen/calibrationwindow.h"
#include "config/optionstore.h"
#include "model/qwdriverinterface.h"
#include "panel/communicationdialog.h"
#include "panel/controlpanel.h"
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

// Scripting host step (arrives with src/script): the host gets the device model and
// its script link, empties the debug log, runs "default.lua" (runStartupScript) and
// loads the controller configurations (loadConfigurations), which it hands to the
// model with setControllerConfigurations; closeScriptHost ends it when the run ends.
void startScriptingHost(model::QWDriverInterface &) {}

// Scripting host step (arrives with src/script): closeScriptHost, once the control panel's
// event loop has returned and before the panel is destroyed.
void closeScriptingHost() {}

// The wait box outlives every driver exchange of the run; the device model forgets it
// before it goes.
class CommunicationWaitBox {
public:
    explicit CommunicationWaitBox(model::QWDriverInterface &model)
        : model_(model), box_(nullptr, &model) {}
    ~CommunicationWaitBox() {
        model_.setBeginCommunicationHook({});
        model_.setEndCommunicationHook({});
    }
    CommunicationWaitBox(const CommunicationWaitBox &) = delete;
    CommunicationWaitBox &operator=(const CommunicationWaitBox &) = delete;

    void registerHooks() { panel::registerCommunicationHooks(model_, box_); }

private:
    model::QWDriverInterface &model_;
    panel::communicationDialog box_;
};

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
    if (!instance.acquire()) {
        qWarning("Can't start more than one instance of the application.");
        return 0;
    }

    SystemServices system;
    // The run's configuration store, read by the device model and the scripting host.
    config::OptionStore configurationStore;
    model::QWDriverInterface model(system.services(), configurationStore);
    startScriptingHost(model);
    CommunicationWaitBox waitBox(model);
    const std::vector<std::string> words =
        commandLineWords(argumentWords(argumentCount, argv), *model.globalSettings(), out.output);
    waitBox.registerHooks();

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
        calscreen::CalibrationWindow window(model, commandLineCalibrationSettings(model, state));
        window.show();
        return QApplication::exec();
    }
    const std::unique_ptr<panel::TabDialog> controlPanel = panel::openControlPanel(model);
    const int result = QApplication::exec();
    closeScriptingHost();
    return result;
}

}  // namespace korvex::app
