/*
 * Checks the texts of the control panel, its prompts and the calibration screen against expected
 * English or German wording. The environment variable KORVEX_EXPECTED_LANGUAGE picks the wording
 * for a whole run, while the texts on screen follow the system locale, so initTestCase first makes
 * sure that the two agree and then installs the translations. Only after that may a test build
 * widgets, because the texts are compared as they stand once the widgets are built. Most panel
 * tests go through ControlPanel, which opens the dialog with the settings pages unlocked and finds
 * widgets by object name. Two further tests measure whether the longer wording still fits.
 */
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "app/usertranslations.h"
#include "calibrationpage.h"
#include "calibrationscreenrun.h"
#include "panel/communicationdialog.h"
#include "panel/modifiedfrequency.h"
#include "panel/screenselectionwidget.h"
#include "panel/selectcontroller.h"
#include "panel/tabdialog.h"
#include "panelworld.h"
#include "screenmodel.h"

using korvex::panel::TabDialog;
using korvex::test::ScreenModel;

namespace {

// The program runs twice, in German and in the C locale; the environment says which texts it
// must find, and the first check makes sure the locale really is that language.
bool germanRun() {
    // An unset or unknown value counts as English here; initTestCase rejects such values before
    // another test asks.
    return qEnvironmentVariable("KORVEX_EXPECTED_LANGUAGE") == QStringLiteral("de");
}

// Picks the expected wording for this run. The literals are decoded as UTF-8 because the German
// ones contain umlauts.
QString inRunLanguage(const char *english, const char *german) {
    return QString::fromUtf8(germanRun() ? german : english);
}

QStringList tabTexts(const QTabWidget &tabs) {
    QStringList texts;
    for (int index = 0; index < tabs.count(); ++index) {
        texts << tabs.tabText(index);
    }
    return texts;
}

// The texts are sorted so that a comparison does not depend on the order in which the box lists
// its buttons. Expected lists must be in sorted order too, such as Apply, Cancel, Ok.
QStringList buttonTexts(const QDialogButtonBox &box) {
    QStringList texts;
    for (QAbstractButton *button : box.buttons()) {
        texts << button->text();
    }
    texts.sort();
    return texts;
}

// The shown text of a label, button or check box, or the title of a group box.
QString shownText(const QWidget &widget) {
    // property() gives an invalid QVariant when a widget has no property of that name, which is
    // how a group box is told from the rest. An empty but existing text is valid and is returned
    // as it is, and a widget with neither property gives an empty string.
    const QVariant text = widget.property("text");
    return text.isValid() ? text.toString() : widget.property("title").toString();
}

// The control panel in the advanced view, every page shown, over one USB controller on each of
// two displays and point sets of 4 and 9 targets with a default inset of 5 %; the first display
// is chosen, which unlocks the settings pages.
class ControlPanel {
public:
    ControlPanel()
        : world(korvex::test::kOneControllerEach, korvex::test::pointSetConfiguration({4, 9}, 5)) {}

    // Must run before child() or any use of dialog, which is null until then. The advanced view is
    // switched on before the dialog is built, since that is when the Edge Acceleration page is
    // added.
    TabDialog &open() {
        world.model().globalSettings()->advancedView = true;
        dialog = std::make_unique<TabDialog>(nullptr, &world.model());
        dialog->findChild<korvex::panel::ScreenSelectionWidget *>()->selectDisplay(0);
        return *dialog;
    }
    // Looks in two steps, first for the page and then for the widget inside it, so that a widget
    // name has to be unique only within its page. The result is null when either is missing.
    QWidget *child(const QString &page, const QString &name) const {
        auto *form = dialog->findChild<QWidget *>(page);
        return form == nullptr ? nullptr : form->findChild<QWidget *>(name);
    }

    // Declared before dialog so that it is destroyed after it; the dialog keeps using this world's
    // model until its end.
    ScreenModel world;
    std::unique_ptr<TabDialog> dialog;
};

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this before all other tests and skips them if it fails, so a wrong environment
    // shows up once, here, and not as a row of text mismatches.
    void initTestCase() {
        const QString expected = qEnvironmentVariable("KORVEX_EXPECTED_LANGUAGE");
        QVERIFY2(expected == "de" || expected == "en", "KORVEX_EXPECTED_LANGUAGE is de or en");
        const QLocale::Language system = QLocale::system().language();
        // The English run also accepts the C locale, while the German run needs a German one. On
        // failure the name of the locale found is printed.
        QVERIFY2(germanRun() ? system == QLocale::German
                             : system == QLocale::C || system == QLocale::English,
                 qPrintable(QLocale::system().name()));
        // Has to happen before the first widget is built, because installing translations does not
        // by itself change a text that was already set.
        korvex::app::installUserTranslations(*QCoreApplication::instance());
    }

    void tabsAndTitleAreInTheRunLanguageButTheButtonsStayAsTheyAre() {
        ControlPanel panel;
        REQUIRE_WORLD(panel.world);
        TabDialog &dialog = panel.open();
        const QStringList english{"Screen Selection", "Calibration",       "Click Settings",
                                  "Touch Settings",   "Edge Acceleration", "Tools"};
        const QStringList german{"Bildschirmauswahl",   "Kalibrierung",       "Klickeinstellungen",
                                 "Touch-Einstellungen", "Randbeschleunigung", "Werkzeuge"};
        QCOMPARE(tabTexts(*dialog.tabWidget()), germanRun() ? german : english);
        QCOMPARE(dialog.windowTitle(), inRunLanguage("Orvent KORVEX Control Panel Rev 7.08",
                                                     "Orvent KORVEX Systemsteuerung Rev 7.08"));
        // The same three English words are expected in both runs, so this comparison does not go
        // through inRunLanguage.
        QCOMPARE(buttonTexts(*dialog.findChild<QDialogButtonBox *>()),
                 (QStringList{"Apply", "Cancel", "Ok"}));
    }

    void pageTexts_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // The row name joins page and widget, because a page appears in several rows and a failure
        // should name the exact widget. Both are object names, not visible titles, which is why
        // they are never translated and "edgeAccelerationTab" looks unlike the others.
        const auto row = [](const char *page, const char *widget, const char *english,
                            const char *german) {
            QTest::addRow("%s %s", page, widget)
                << QString::fromLatin1(page) << QString::fromLatin1(widget)
                << QString::fromUtf8(english) << QString::fromUtf8(german);
        };
        row("ScreenSelection", "groupBox_2", "Selection Information", "Angaben zur Auswahl");
        row("Calibration", "selectGroup", "Select", "Auswahl");
        row("Calibration", "useLinearizationCheckBox", "Use Linearization",
            "Linearisierung verwenden");
        row("Calibration", "calibrationButton", "Begin Calibration", "Kalibrierung starten");
        row("Calibration", "calibrationLabel", "Calibration", "Kalibrierung");
        // Built from the number and the text around it.
        row("Calibration", "insetLabel", "Inset: 5%", "Randabstand: 5 %");
        row("ClickSettings", "rightClickCheckBox", "Enable Right-Click", "Rechtsklick aktivieren");
        row("ClickSettings", "DoubleClickSettingsGroupBox", "Double-Click Settings",
            "Doppelklick-Einstellungen");
        row("TouchSettings", "touchDownButton", "Touch Down", "Aufsetzen");
        row("TouchSettings", "touchSettingsGroupBox", "Touch Sound", "Berührungston");
        row("edgeAccelerationTab", "testAccelerationButton", "Test Acceleration",
            "Beschleunigung testen");
        row("Tools", "drawingTestButton", "Drawing Test", "Zeichentest");
        // Set by the page itself, in the page's own context.
        row("Tools", "screenCleaningButton", "Screen Cleaning", "Bildschirmreinigung");
    }
    void pageTexts() {
        QFETCH(QString, page);
        QFETCH(QString, widget);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // The 5 in the insetLabel row comes from the default inset that ControlPanel gives its
        // point sets, so changing it there changes the expected text.
        ControlPanel panel;
        REQUIRE_WORLD(panel.world);
        panel.open();
        const QWidget *shown = panel.child(page, widget);
        QVERIFY(shown != nullptr);
        QCOMPARE(shownText(*shown), germanRun() ? german : english);
    }

    // Texts the pages make from a count: the count sits inside the translated text.
    void countsSitInsideTheirTexts() {
        ControlPanel panel;
        REQUIRE_WORLD(panel.world);
        panel.open();
        const auto *picture = panel.dialog->findChild<korvex::panel::ScreenSelectionWidget *>();
        // Read straight after opening, while the count still stands at its starting value of 10.
        QCOMPARE(picture->countdownText(), inRunLanguage("Auto Cal: 10", "Auto-Kal.: 10"));
        QCOMPARE(picture->toolTip(), inRunLanguage("Double-click display to associate controller",
                                                   "Doppelklick auf einen Bildschirm ordnet ihm "
                                                   "einen Controller zu"));

        // The cast goes to the base class, so the test depends only on the widget being some kind
        // of slider.
        auto *slider =
            qobject_cast<QAbstractSlider *>(panel.child("Calibration", "verticalSlider"));
        // In pageTexts the same button reads "Begin Calibration" right after opening. Moving the
        // slider to 0 must change its text, in the language of the run.
        slider->setValue(0);
        QCOMPARE(shownText(*panel.child("Calibration", "calibrationButton")),
                 inRunLanguage("Begin Linearization", "Linearisierung starten"));

        auto *cleaning = qobject_cast<QPushButton *>(panel.child("Tools", "screenCleaningButton"));
        // The click starts the count, and the text is read at once, while it still shows 15.
        // Before the click the button carries no number, as the row in pageTexts shows.
        cleaning->click();
        QCOMPARE(cleaning->text(),
                 inRunLanguage("Screen Cleaning (15)", "Bildschirmreinigung (15)"));
    }

    // Longer texts must not make a panel that changes size: the Tools page's controller line
    // reads "no controllers" until the page first shows and then the controller's name.
    void thePanelKeepsOneSizeAsEachPageShows() {
        ControlPanel panel;
        REQUIRE_WORLD(panel.world);
        TabDialog &dialog = panel.open();
        // With this constraint the layout holds the dialog at its size hint and resizes it
        // whenever the hint changes. A page whose text needs more room on showing therefore turns
        // into a change of size that can be measured.
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Taken only after the window is exposed, when the first layout is done, so that later
        // pages are compared with a settled size.
        const QSize size = dialog.size();
        auto *tabs = dialog.findChild<QTabWidget *>();
        for (int index = 0; index < tabs->count(); ++index) {
            tabs->setCurrentIndex(index);
            // The page loads when it shows and the layout settles on the posted request.
            QTest::qWait(50);
            // The tab's title is the failure message, so it tells which page made the panel
            // change.
            QVERIFY2(dialog.size() == size, qPrintable(tabs->tabText(index)));
        }
    }

    // The display information is built from fixed texts that are not translated.
    void theDisplayInformationStaysEnglish() {
        ControlPanel panel;
        REQUIRE_WORLD(panel.world);
        panel.open();
        const QString information =
            shownText(*panel.child("ScreenSelection", "selectionInformationLabel"));
        // Only the opening lines are compared, because what follows them is not part of this
        // check. The expected text is the same in both runs.
        QVERIFY2(information.startsWith("Instructions:\n1. Select the monitor to calibrate\n"),
                 qPrintable(information));
    }

    void promptsAreInTheRunLanguage() {
        ScreenModel world(korvex::test::kOneControllerEach);
        REQUIRE_WORLD(world);
        // The display is passed as index 1 and shown to the user counted from one, hence "display
        // 2" in the text.
        korvex::panel::SelectController assignment(nullptr, &world.model(), 1);
        QCOMPARE(assignment.findChild<QLabel *>("label")->text(),
                 inRunLanguage("Please touch the sensor you which to assign to display 2.",
                               "Bitte berühren Sie den Sensor, den Sie Bildschirm 2 zuordnen "
                               "möchten."));
        QCOMPARE(assignment.findChild<QPushButton *>("pushButton")->text(),
                 inRunLanguage("Cancel", "Abbrechen"));

        // The 2 is the number of seconds the prompt starts from, and it appears in the button's
        // text at once.
        korvex::panel::ModifiedFrequency revert(nullptr, 2);
        QPushButton *revertButton = revert.findChild<QPushButton *>("pushButtonRevert");
        QCOMPARE(revertButton->text(), inRunLanguage("Revert (Selecting in 2 seconds)",
                                                     "Wiederherstellen (Auswahl in 2 Sekunden)"));
        // The English text is as it stands; German counts one second as one.
        revert.timeout();
        // The direct call to timeout() took the count from 2 to 1 without waiting for a second to
        // pass. German needs its singular form here, "1 Sekunde" after "2 Sekunden", so the
        // translation has to choose by number.
        QCOMPARE(revertButton->text(), inRunLanguage("Revert (Selecting in 1 seconds)",
                                                     "Wiederherstellen (Auswahl in 1 Sekunde)"));
        QCOMPARE(revert.findChild<QPushButton *>("pushButtonKeep")->text(),
                 inRunLanguage("Keep", "Beibehalten"));
    }

    void theCalibrationScreenIsInTheRunLanguage() {
        korvex::test::CalibrationScreenRun run;
        REQUIRE_BUILT(run, 4, true);
        QCOMPARE(run.target()->labelText(), inRunLanguage("PRESS", "DRÜCKEN"));
        QCOMPARE(run.screen->timeOutText(), inRunLanguage("TimeOut: 10", "Restzeit: 10"));
        // The target label and the time-out text belong to the first stage and are read before
        // this. Touching all targets moves the session on to verification, where the Cancel and
        // Accept texts are checked.
        QVERIFY(run.touchAllTargets(0));
        QVERIFY(run.session().isVerificationStage());
        QCOMPARE(run.screen->findChild<QPushButton *>("cancelButton")->text(),
                 inRunLanguage("Cancel (90)", "Abbrechen (90)"));
        QCOMPARE(run.screen->findChild<QPushButton *>("acceptButton")->text(),
                 inRunLanguage("Accept", "Übernehmen"));
    }

    // The wait box paints its text into its fixed size, which a translation must not outgrow.
    void theWaitBoxTextFitsItsBox() {
        // Context and source text together are the key of the translation, so both must match the
        // program's own strings to the letter, blank line included. When nothing matches,
        // translate() returns the English source.
        const QString text = QCoreApplication::translate(
            "communicationDialog",
            "Communicating with Driver / Controller\n\nPlease do not touch the screen.");
        // Comparing the first line proves that the translation was found. Otherwise a German run
        // would measure the English text below and pass without testing anything.
        QCOMPARE(text.section(u'\n', 0, 0),
                 inRunLanguage("Communicating with Driver / Controller",
                               "Kommunikation mit Treiber / Controller"));
        const QRect box(0, 0, korvex::panel::communicationDialog::boxWidth - 1,
                        korvex::panel::communicationDialog::boxHeight - 1);
        // No word wrap is asked for, so only the line breaks in the text split it, and a line that
        // is too long makes the rectangle wider than the box. That is what the containment check
        // catches.
        const QRect needed = QFontMetrics(QFont(QStringLiteral("Arial"), 10))
                                 .boundingRect(box, Qt::AlignCenter, text);
        // On failure the size that the text needs is printed, to be held against boxWidth and
        // boxHeight.
        QVERIFY2(box.contains(needed),
                 qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
    }

    // Qt's own texts come in the same language.
    void standardButtonsAreInTheRunLanguage() {
        // This box is made with a standard button, whose text comes from Qt's own translations. It
        // is therefore expected in German, unlike the Cancel button of the control panel, which
        // stays English.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(),
                 inRunLanguage("Cancel", "Abbrechen"));
    }
};

QTEST_MAIN(TranslationTest)
#include "translationtest.moc"
