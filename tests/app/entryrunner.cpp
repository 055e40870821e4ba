#include "entryrunner.h"

#include <QApplication>
#include <QTimer>

#include "app/velmoraentry.h"
#include "panel/tabdialog.h"
#include "platform/hive/registry.h"

namespace korvex::test {

namespace {

EntryRunner *runningEntry = nullptr;

// Runs as each application object is built: watches for the control panel and closes it.
void watchForControlPanel() {
    // The application owns the timer, so it goes away with that application and each later run
    // gets its own.
    auto *watch = new QTimer(QCoreApplication::instance());
    QObject::connect(watch, &QTimer::timeout, watch, [] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *panel = qobject_cast<panel::TabDialog *>(window);
            if (panel != nullptr && panel->isVisible() && runningEntry != nullptr) {
                runningEntry->controlPanelOpened = true;
                panel->reject();
            }
        }
    });
    watch->start(50);
}

}  // namespace

void EntryRunner::RecordingMessages::information(const QString &title, const QString &text) {
    boxes_.push_back((title + "|" + text).toStdString());
}

int EntryRunner::run(const std::vector<std::string> &arguments) {
    std::vector<std::string> words{"velmora"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // argv points into the strings of words, so words must not change from here until the entry
    // returns.
    std::vector<char *> argv;
    for (std::string &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // A static initialiser runs once per process. Registering on each run would add a further
    // timer to every later application.
    static const bool watching = [] {
        qAddPreRoutine(watchForControlPanel);
        return true;
    }();
    static_cast<void>(watching);
    runningEntry = this;
    // Only this flag is reset. Boxes and both streams keep growing if the same runner is used
    // again.
    controlPanelOpened = false;
    return app::runVelmora(static_cast<int>(words.size()), argv.data(),
                           app::EntryOutput{messages_, output, errors});
}

bool createGlobalKey() {
    platform::RegistryHive hive;
    platform::RegistryKey key;
    // A one-second target time-out ends a calibration run nobody touches quickly.
    return hive.createKey(kGlobalKey, key) == platform::registry_error::kSuccess &&
           key.setValue("CalTimeOut", platform::RegistryValue::dword(1)) ==
               platform::registry_error::kSuccess;
}

std::string globalAdvancedView() {
    platform::RegistryHive hive;
    platform::RegistryKey key;
    if (hive.openKey(kGlobalKey, platform::RegistryAccess::Read, key) !=
        platform::registry_error::kSuccess) {
        return "none";
    }
    const std::optional<platform::RegistryValue> value = key.value("advancedView");
    // A value of another type or size also counts as "none", and only the first data byte becomes
    // text.
    if (!value || value->type != platform::registry_type::kDWord || value->data.size() != 4) {
        return "none";
    }
    return std::to_string(value->data[0]);
}

}  // namespace korvex::test
