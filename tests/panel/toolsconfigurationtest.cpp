// The Tools page's configuration choice over the shipped start-up script: the page, the
// scripting host running default.lua and the controller's RAM in the emulator, all real.
#include <QComboBox>
#include <QTest>
#include <cstdlib>
#include <string>

#include "pageworld.h"
#include "panel/toolstab.h"
#include "platform/system/sleeper.h"
#include "script/jxtinterfacelua.h"
#include "support/filecontents.h"

using korvex::panel::toolsTab;
using korvex::test::PageWorld;

namespace {

// The controller runs the standard frequency (code 2), as the demo's controllers do.
const char *const kController =
    R"({"controllers": [{"kind": "usb", "id": 1, "firmware": {"ram": {"0x30": 2}}}]})";
// This is a byte address in the controller's RAM and must stay the same as the "0x30" key in
// kController, which sets the starting value.
constexpr int kFrequencyRegister = 0x30;

// Joins the page's world with a script host. The base class is built first and destroyed last, so
// its model is there for the host's whole life.
class ScriptedTools : public PageWorld<toolsTab> {
public:
    ScriptedTools() : PageWorld(kController), host(model(), sleeper, {}, stdout) {
        // KORVEX_SOURCE_DIR must be set to the root of the source tree before the test starts.
        started = host.runStartupScript(std::string(std::getenv("KORVEX_SOURCE_DIR")) +
                                        "/src/script/lua/default.lua");
        // The configurations are loaded once the script has run, then handed to the model, and
        // only then is the controller selected.
        host.loadConfigurations();
        model().setControllerConfigurations(&host.configurations());
        model().selectController(0, true, true);
    }
    // The model holds a pointer into host, which goes away before the model does, so the pointer
    // is cleared first.
    ~ScriptedTools() { model().setControllerConfigurations(nullptr); }

    // The RAM comes as hex text with two digits per byte, so register 0x30 (48) starts at
    // character 96, and "02" there gives 2.
    int frequencyCode() {
        const QString ram =
            emulator().controllerState(0).value("firmware").toObject().value("ram").toString();
        return ram.mid(2 * kFrequencyRegister, 2).toInt(nullptr, 16);
    }
    std::string hive() { return korvex::test::fileContents(emulator().registryPath()); }
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    void choose(int index) {
        QComboBox *list = child<QComboBox>("comboBoxConfigurations");
        list->setCurrentIndex(index);
        QMetaObject::invokeMethod(list, "activated", Q_ARG(int, index));
    }

    // Must stay declared before host, whose constructor takes it.
    korvex::platform::SystemSleeper sleeper;
    korvex::script::JXTInterfaceLua host;
    bool started = false;
};

class ToolsConfigurationTest : public QObject {
    Q_OBJECT

private slots:
    void theShippedScriptsConfigurationsAreListed() {
        ScriptedTools world;
        QVERIFY(world.ready());
        QVERIFY(world.started);
        world.build().loadSettings();
        QComboBox *list = world.child<QComboBox>("comboBoxConfigurations");
        QVERIFY(list->isVisibleTo(world.page.get()));
        // The other tests choose entries 0 and 2, so at least three must exist.
        QVERIFY(list->count() >= 3);
        QCOMPARE(list->itemText(1), QStringLiteral("Standard frequency"));
    }

    void okWritesTheChoiceAndItsNumber() {
        ScriptedTools world;
        QVERIFY(world.ready());
        world.build().loadSettings();
        // Entry 2 stands one place after the standard frequency, and committing it takes the
        // register from 2 to 3, while the registry keeps the list index, 2.
        world.choose(2);
        QCOMPARE(world.frequencyCode(), 2);  // nothing before the dialog commits
        world.page->stopScreenCleaning();
        world.page->commitConfiguration();
        QCOMPARE(world.frequencyCode(), 3);
        QVERIFY(world.hive().find("\"ConfigurationIndex\"=dword:00000002") != std::string::npos);
    }

    void cancelWritesNothing() {
        ScriptedTools world;
        QVERIFY(world.ready());
        world.build().loadSettings();
        // Entry 0 differs from the standard one at 1, so a write would show.
        world.choose(0);
        world.page->stopScreenCleaning();  // all that Cancel asks of the page
        QCOMPARE(world.frequencyCode(), 2);
        QVERIFY(world.hive().find("ConfigurationIndex") == std::string::npos);
    }
};

}  // namespace

QTEST_MAIN(ToolsConfigurationTest)
#include "toolsconfigurationtest.moc"
