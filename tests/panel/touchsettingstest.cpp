/*
 * Checks how the touch settings page maps the stored touch mode and sound onto its buttons, in
 * both the basic and the advanced view. Settings are made before build(), because the page picks
 * its view then; loadSettings() afterwards copies the model's values into the widgets without
 * storing anything. A click goes the other way: the model changes at once and one change is
 * counted. The last test follows the values further, from the model to the driver's sent word on
 * apply and to its stored word on commit.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include "model/touchsettingsword.h"
#include "pageworld.h"
#include "panel/touchsettings.h"

using korvex::panel::TouchSettings;
using korvex::test::PageWorld;
namespace model = korvex::model;

Q_DECLARE_METATYPE(uint32_t)

namespace {

// The two values the page edits, kept together so that tests can compare them separately.
struct Touch {
    uint32_t mode = 0;
    uint32_t sound = 0;
};

// Takes a snapshot of what the model holds now. Nothing is cached, so call it again after each
// action.
Touch held(model::QWDriverInterface &deviceModel) {
    Touch touch;
    deviceModel.getTouchSettings(touch.mode, touch.sound);
    return touch;
}

class TouchSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void viewIsChosenOnceFromAdvancedView_data() {
        QTest::addColumn<bool>("advanced");
        QTest::newRow("basic") << false;
        QTest::newRow("advanced") << true;
    }
    void viewIsChosenOnceFromAdvancedView() {
        QFETCH(bool, advanced);
        PageWorld<TouchSettings> world;
        QVERIFY(world.ready());
        world.settings().advancedView = advanced;
        world.build();
        auto *group = world.child<QGroupBox>("touchSettingsGroupBox");
        auto *basic = world.child<QCheckBox>("basicEnableTouchSoundCheckBox");
        QCOMPARE(group->isVisible(), advanced);
        QCOMPARE(group->isEnabled(), advanced);
        QCOMPARE(basic->isVisible(), !advanced);
        QCOMPARE(basic->isEnabled(), !advanced);
        // loadSettings() has not been called yet, so these are the buttons a freshly built page
        // starts with.
        QVERIFY(world.child<QRadioButton>("touchNormalButton")->isChecked());
        QVERIFY(world.child<QRadioButton>("systemSoundEventButton")->isChecked());
        // The setting is flipped under a finished page. Loading again must keep the view chosen at
        // build time.
        world.settings().advancedView = !advanced;
        world.page->loadSettings();
        QCOMPARE(group->isVisible(), advanced);
    }

    // The rows cover plain values and two odd ones: a mode that matches none of the buttons, and a
    // sound with two bits set at once.
    void loadShowsStoredValuesAndStoresNothing_data() {
        QTest::addColumn<uint32_t>("mode");
        QTest::addColumn<uint32_t>("sound");
        QTest::addColumn<QString>("modeButton");
        QTest::addColumn<QString>("soundButton");
        QTest::addColumn<bool>("soundOn");
        QTest::newRow("touch up, legacy beep")
            << model::kTouchModeUp << model::kTouchSoundLegacyBeep << "touchUpButton"
            << "legacyBeepButton" << true;
        QTest::newRow("touch down, system sound")
            << model::kTouchModeDown << model::kTouchSoundSystemEvent << "touchDownButton"
            << "systemSoundEventButton" << true;
        // The page shows its Normal button for this mode, but the number itself must remain in the
        // model, as the test checks after loading.
        QTest::newRow("unknown mode shows normal, sound off")
            << 0x12345678u << model::kTouchSoundOff << "touchNormalButton"
            << "systemSoundEventButton" << false;
        // 0x40400000 combines 0x40000000 and 0x00400000. Only one radio button can be checked, and
        // the system sound wins.
        QTest::newRow("both sound bits show the system sound")
            << model::kTouchModeNormal << 0x40400000u << "touchNormalButton"
            << "systemSoundEventButton" << true;
    }
    void loadShowsStoredValuesAndStoresNothing() {
        QFETCH(uint32_t, mode);
        QFETCH(uint32_t, sound);
        QFETCH(QString, modeButton);
        QFETCH(QString, soundButton);
        QFETCH(bool, soundOn);
        // Both views run with the same data, because the widgets of the hidden view must be kept
        // up to date as well.
        for (const bool advanced : {false, true}) {
            PageWorld<TouchSettings> world;
            QVERIFY(world.ready());
            world.settings().advancedView = advanced;
            world.model().setTouchSettings(mode, sound);
            world.build().loadSettings();
            QVERIFY(world.child<QRadioButton>(modeButton.toLatin1())->isChecked());
            QVERIFY(world.child<QRadioButton>(soundButton.toLatin1())->isChecked());
            QCOMPARE(world.child<QCheckBox>("avancedEnableTouchSoundCheckBox")->isChecked(),
                     soundOn);
            QCOMPARE(world.child<QCheckBox>("basicEnableTouchSoundCheckBox")->isChecked(), soundOn);
            auto *legacy = world.child<QRadioButton>("legacyBeepButton");
            // In the basic view the whole group is disabled, so isEnabled() would be false
            // whatever the sound is. isEnabledTo() leaves the parent out and shows the button's
            // own state.
            QCOMPARE(legacy->isEnabledTo(legacy->parentWidget()), soundOn);
            // Setting the buttons from code must not be taken for user input: no change is
            // reported, and even a mode the page cannot show stays untouched.
            QCOMPARE(world.changes->count(), 0);
            QCOMPARE(held(world.model()).mode, mode);
            QCOMPARE(held(world.model()).sound, sound);
        }
    }

    void eachClickIsStoredAtOnce() {
        PageWorld<TouchSettings> world;
        QVERIFY(world.ready());
        world.settings().advancedView = true;
        // Starts from a mode without a button of its own, so the first step also shows that a
        // click replaces such a value.
        world.model().setTouchSettings(0x12345678, model::kTouchSoundLegacyBeep);
        world.build().loadSettings();
        struct Step {
            const char *button;
            uint32_t mode;
            uint32_t sound;
        };
        // The steps build on each other, each row giving the full state after its click. The check
        // box appears twice: off stores no sound, and on again brings back the legacy beep chosen
        // before.
        const Step steps[] = {
            {"touchDownButton", model::kTouchModeDown, model::kTouchSoundLegacyBeep},
            {"systemSoundEventButton", model::kTouchModeDown, model::kTouchSoundSystemEvent},
            {"touchUpButton", model::kTouchModeUp, model::kTouchSoundSystemEvent},
            {"legacyBeepButton", model::kTouchModeUp, model::kTouchSoundLegacyBeep},
            {"avancedEnableTouchSoundCheckBox", model::kTouchModeUp, model::kTouchSoundOff},
            {"avancedEnableTouchSoundCheckBox", model::kTouchModeUp, model::kTouchSoundLegacyBeep},
            {"touchNormalButton", model::kTouchModeNormal, model::kTouchSoundLegacyBeep},
        };
        int changes = 0;
        for (const Step &step : steps) {
            auto *button = world.child<QAbstractButton>(step.button);
            // Clicks near the left edge, where the indicator is. The middle of a wide check box or
            // radio button can lie outside the area that reacts.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
            QCOMPARE(held(world.model()).mode, step.mode);
            QCOMPARE(held(world.model()).sound, step.sound);
            // Each click must report exactly one change, although checking one radio button also
            // unchecks another.
            QCOMPARE(world.changes->count(), ++changes);
        }
        QVERIFY(world.model().hasPendingChanges());
    }

    void soundOffDisablesTheTypeButtonsInTheAdvancedView() {
        PageWorld<TouchSettings> world;
        QVERIFY(world.ready());
        world.settings().advancedView = true;
        world.model().setTouchSettings(model::kTouchModeNormal, model::kTouchSoundSystemEvent);
        world.build().loadSettings();
        auto *enable = world.child<QCheckBox>("avancedEnableTouchSoundCheckBox");
        // The system sound was loaded, so this first click turns the sound off and the second
        // turns it on.
        enable->click();
        QVERIFY(!world.child<QRadioButton>("systemSoundEventButton")->isEnabled());
        QVERIFY(!world.child<QRadioButton>("legacyBeepButton")->isEnabled());
        enable->click();
        QVERIFY(world.child<QRadioButton>("systemSoundEventButton")->isEnabled());
    }

    void hiddenLegacyBeepKeepsItsValue() {
        PageWorld<TouchSettings> world;
        QVERIFY(world.ready());
        world.settings().advancedView = true;
        world.settings().hideLegacyBeep = true;
        world.model().setTouchSettings(model::kTouchModeNormal, model::kTouchSoundLegacyBeep);
        world.build().loadSettings();
        auto *legacy = world.child<QRadioButton>("legacyBeepButton");
        // Hidden but still checked: the choice lives in the button, and switching the sound off
        // and on relies on it to find the type again.
        QVERIFY(legacy->isHidden());
        QVERIFY(legacy->isChecked());
        auto *enable = world.child<QCheckBox>("avancedEnableTouchSoundCheckBox");
        enable->click();
        QCOMPARE(held(world.model()).sound, model::kTouchSoundOff);
        enable->click();
        QCOMPARE(held(world.model()).sound, model::kTouchSoundLegacyBeep);
    }

    // In the basic view the sound type is not shown, so switching on has to take it from the
    // hidden radio buttons: the system event by default, or the type loaded last.
    void basicViewStoresTheHiddenType_data() {
        QTest::addColumn<uint32_t>("loaded");
        QTest::addColumn<uint32_t>("afterOn");
        QTest::newRow("nothing loaded") << 0xFFFFFFFFu << model::kTouchSoundSystemEvent;
        QTest::newRow("off after legacy beep")
            << model::kTouchSoundLegacyBeep << model::kTouchSoundLegacyBeep;
    }
    void basicViewStoresTheHiddenType() {
        QFETCH(uint32_t, loaded);
        QFETCH(uint32_t, afterOn);
        PageWorld<TouchSettings> world;
        QVERIFY(world.ready());
        world.model().setTouchSettings(model::kTouchModeNormal, model::kTouchSoundOff);
        world.build();
        // kLeaveUnchanged marks the row in which the page never sees a sound type. The other row
        // loads its type first and then turns the sound off in the model, so only the page
        // remembers it.
        if (loaded != model::kLeaveUnchanged) {
            world.model().setTouchSettings(model::kLeaveUnchanged, loaded);
            world.page->loadSettings();
            world.model().setTouchSettings(model::kLeaveUnchanged, model::kTouchSoundOff);
        }
        // Loading with the sound off must uncheck the box without resetting the remembered type.
        world.page->loadSettings();
        auto *enable = world.child<QCheckBox>("basicEnableTouchSoundCheckBox");
        QVERIFY(!enable->isChecked());
        enable->click();
        QCOMPARE(held(world.model()).sound, afterOn);
        QCOMPARE(world.changes->count(), 1);
        enable->click();
        QCOMPARE(held(world.model()).sound, model::kTouchSoundOff);
    }

    void forcedGroupsShowButDoNotChange() {
        // Forced settings have to hold in either view, so the enabled state must not follow from
        // the view alone.
        for (const bool advanced : {false, true}) {
            PageWorld<TouchSettings> world;
            QVERIFY(world.ready());
            world.settings().advancedView = advanced;
            world.settings().touchModeForced = true;
            world.settings().touchSoundForced = true;
            world.model().setTouchSettings(model::kTouchModeDown, model::kTouchSoundLegacyBeep);
            world.build().loadSettings();
            QVERIFY(!world.child<QGroupBox>("groupBox")->isEnabled());
            QVERIFY(!world.child<QGroupBox>("touchSettingsGroupBox")->isEnabled());
            auto *basic = world.child<QCheckBox>("basicEnableTouchSoundCheckBox");
            QVERIFY(!basic->isEnabled());
            QVERIFY(basic->isChecked());
            QVERIFY(world.child<QRadioButton>("touchDownButton")->isChecked());
            QVERIFY(world.child<QRadioButton>("legacyBeepButton")->isChecked());
            // Clicks on disabled buttons must have no effect on the model and report no change,
            // though the forced values stay visible.
            QTest::mouseClick(world.child<QRadioButton>("touchUpButton"), Qt::LeftButton);
            QTest::mouseClick(basic, Qt::LeftButton);
            QCOMPARE(held(world.model()).mode, model::kTouchModeDown);
            QCOMPARE(world.changes->count(), 0);
        }
    }

    void applyAndCommitReachTheDriver() {
        PageWorld<TouchSettings> world;
        QVERIFY(world.ready());
        world.settings().advancedView = true;
        world.model().selectController(0, true, true);
        // Reads a touch settings word from the driver afresh on each call: "sent" for what reached
        // the controller, "stored" for what was saved.
        const auto word = [&world](const char *which) {
            return static_cast<uint32_t>(world.driver(which).value("touch_settings").toInteger());
        };
        // Taken before any click, as the reference that shows apply does not save.
        const uint32_t before = word("stored");
        world.build().loadSettings();
        world.child<QRadioButton>("touchDownButton")->click();
        // The starting sound comes from the driver, so the box is clicked only when it is off.
        // Type buttons are disabled without sound, and click() on a disabled button does nothing.
        if (!world.child<QCheckBox>("avancedEnableTouchSoundCheckBox")->isChecked()) {
            world.child<QCheckBox>("avancedEnableTouchSoundCheckBox")->click();
        }
        world.child<QRadioButton>("legacyBeepButton")->click();
        world.model().applySettings();
        QCOMPARE(model::decodeTouchMode(word("sent")), model::kTouchModeDown);
        QCOMPARE(model::decodeTouchSound(word("sent")), model::kTouchSoundLegacyBeep);
        // Apply only sends the word. The stored one keeps its earlier value until commit, which
        // then makes both equal.
        QCOMPARE(word("stored"), before);
        world.model().commitSettings();
        QCOMPARE(word("stored"), word("sent"));
    }
};

}  // namespace

QTEST_MAIN(TouchSettingsTest)
#include "touchsettingstest.moc"
