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
#include "app/runwindow.h"
#include "app/singleinstance.h"
#include "app/storerefusalnotice.h"
#include "app/systemservices.h"
#include "app/terminationsignals.h"
#include "app/unownedcalibrationmode.h"
#include "app/usertranslations.h"
#include "calscreen/calibrationwindow.h"
#include "config/optionstore.h"
#include "devmgmt/reenumeration.h"
#include "link/debuglog.h"
#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "panel/communicationdialog.h"
#include "panel/controlpanel.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/system/displays.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"
#include "script/jxtinterfacelua.h"

namespace korvex::app {

namespace {

// The scripting host gets an empty debug log, runs "default.lua" from the current
// folder (which the configuration lookup may have moved to the suite folder) and
// lists the controller configurations it describes. A failed script leaves the
// program without them; start-up goes on.
void startScriptingHost(script::JXTInterfaceLua &scriptHost, model::QWDriverInterface &model) {
    link::clearDebugLog();
    if (scriptHost.runStartupScript("default.lua")) {
        scriptHost.loadConfigurations();
    }
    model.setControllerConfigurations(&scriptHost.configurations());
}

// Ends the script state while the device model still lives; nothing may reach the
// configurations afterwards.
class ScriptHostClosing {
public:
    ScriptHostClosing(script::JXTInterfaceLua &scriptHost, model::QWDriverInterface &model)
        : scriptHost_(scriptHost), model_(model) {}
    ~ScriptHostClosing() {
        model_.setControllerConfigurations(nullptr);
        scriptHost_.closeScriptHost();
    }
    ScriptHostClosing(const ScriptHostClosing &) = delete;
    ScriptHostClosing &operator=(const ScriptHostClosing &) = delete;

private:
    script::JXTInterfaceLua &scriptHost_;
    model::QWDriverInterface &model_;
};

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

// A signal that came while the window was being built (a modal prompt ran its own loop then)
// ends the run without starting the loop.
int runEventLoop(TerminationSignals &endingSignals) {
    if (endingSignals.requested()) {
        return endingSignals.exitCode();
    }
    return QApplication::exec();
}

}  // namespace

int runVelmora(int argc, char **argv, const EntryOutput &out) {
    // QApplication keeps a reference to the count and takes its own options out.
    int argumentCount = argc;
    QApplication application(argumentCount, argv);
    installUserTranslations(application);
    TerminationSignals endingSignals;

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
    // The run's configuration store, read by the device model and the scripting host.
    config::OptionStore configurationStore;
    model::QWDriverInterface model(system.services(), configurationStore);
    StoreRefusalNotice storeRefusal(model, out.errors);
    leaveUnownedCalibrationMode(model);
    script::JXTInterfaceLua scriptHost(model, system.sleeper,
                                       devmgmt::reEnumerateSystemControllers);
    const ScriptHostClosing closing(scriptHost, model);
    startScriptingHost(scriptHost, model);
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
            // The action runs to its end; a signal meanwhile still shows in the exit code.
            return endingSignals.requested() ? endingSignals.exitCode() : 0;
        }
    }

    const QString unsupportedTitle = QCoreApplication::translate("main", "unsupported option");
    for (const std::string &word : parsed.argumentWords()) {
        out.messages.information(unsupportedTitle, QString::fromLocal8Bit(word));
    }

    RunWindow window;
    if (state.calibrationRequested) {
        state.runControlPanel = false;
        auto calibration = std::make_unique<calscreen::CalibrationWindow>(
            model, commandLineCalibrationSettings(model, state));
        calibration->show();
        window.hold(std::move(calibration));
        return runEventLoop(endingSignals);
    }
    storeRefusal.showAsBox(out.messages);
    window.hold(panel::openControlPanel(model));
    const int result = runEventLoop(endingSignals);
    // The panel has closed; the script state goes before the panel itself.
    scriptHost.closeScriptHost();
    return result;
}

}  // namespace korvex::app
