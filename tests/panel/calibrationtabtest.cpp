#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <memory>

#include "calibrationpage.h"
#include "calscreen/calibrationwidget.h"
#include "model/qwdriverinterface.h"
#include "panel/calibrationoptionwidget.h"
#include "panel/calibrationpreviewwidget.h"
#include "panel/calibrationtab.h"
#include "panelworld.h"
#include "screenmodel.h"

using korvex::model::CalibrationMode;

// Lets the QTest data tables hold a vector of int in a QVariant, as the band test's options column
// does. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<int>)
using korvex::panel::CalibrationTab;
using korvex::test::CalibrationPage;
using korvex::test::ScreenModel;

using korvex::test::kOneControllerEach;

namespace {

// Slider positions over the built-in sets 4, 5, 9, 25 and 28: the top is the first set.
constexpr int kFourPoints = 4;
constexpr int kFivePoints = 3;
// The position is 4 minus the index of the set: 9 has index 2 and sits at 2, 28 has index 4 and
// sits at 0.
constexpr int kNinePoints = 2;
constexpr int kTwentyEightPoints = 0;

}  // namespace

class CalibrationTabTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheFirstPointSetWithItsDefaultInset() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        CalibrationPage page(world, false);
        QCOMPARE(page.tab->objectName(), QStringLiteral("Calibration"));
        QCOMPARE(page.slider->maximum(), 4);
        QCOMPARE(page.slider->value(), kFourPoints);
        QCOMPARE(page.tab->pointCount(), 4);
        QCOMPARE(page.inset->minimum(), 0);
        QCOMPARE(page.inset->maximum(), 20);
        QCOMPARE(page.tab->inset(), 20);
        QCOMPARE(page.insetLabel->text(), QStringLiteral("Inset: 20%"));
        QCOMPARE(page.tab->preview()->inset(), 20);
        QCOMPARE(page.tab->optionLabels()->options(), std::vector<int>({4, 5, 9, 25, 28}));
        // The page is not shown here, so isVisible() would be false for the box in either view;
        // isHidden() tells whether the box itself was hidden.
        QVERIFY(page.box->isHidden());
    }

    // Button text, label and the mode the calibration runs with, for each view and set.
    void textsAndModeFollowTheViewAndSet_data() {
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::addColumn<CalibrationMode>("mode");
        QTest::addColumn<bool>("boxEnabled");
        QTest::newRow("basic, 9 points") << false << kNinePoints << false << "Begin Calibration"
                                         << "Calibration" << CalibrationMode::Calibration << false;
        QTest::newRow("basic, ticked") << false << kFourPoints << true << "Begin Calibration"
                                       << "Calibration" << CalibrationMode::Calibration << true;
        QTest::newRow("advanced, 9 points")
            << true << kNinePoints << false << "Begin Linearization"
            << "Linearization" << CalibrationMode::Linearization << false;
        QTest::newRow("advanced, 28 points")
            << true << kTwentyEightPoints << false << "Begin Linearization"
            << "Linearization" << CalibrationMode::Linearization << false;
        QTest::newRow("advanced, 4 points ticked")
            << true << kFourPoints << true << "Begin Alignment"
            << "Alignment" << CalibrationMode::Alignment << true;
        QTest::newRow("advanced, 5 points")
            << true << kFivePoints << false << "Begin Calibration"
            << "Calibration" << CalibrationMode::Calibration << true;
    }
    void textsAndModeFollowTheViewAndSet() {
        QFETCH(bool, advanced);
        QFETCH(int, position);
        QFETCH(bool, tick);
        QFETCH(QString, button);
        QFETCH(QString, label);
        QFETCH(CalibrationMode, mode);
        QFETCH(bool, boxEnabled);
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        CalibrationPage page(world, advanced);
        // The page opens at the four-point position, so for those rows nothing moves and the texts
        // come from the page's own set-up and the tick.
        page.slider->setValue(position);
        if (tick) {
            page.box->setEnabled(true);
            page.box->setChecked(true);
        }
        QCOMPARE(page.button->text(), button);
        QCOMPARE(page.label->text(), label);
        QCOMPARE(page.tab->calibrationMode(), mode);
        QCOMPARE(page.box->isEnabled(), boxEnabled || tick);
        QCOMPARE(page.box->isHidden(), !advanced);
    }

    void dragsAreRememberedPerSetAndFirstVisitsShowTheDefault() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        CalibrationPage page(world, true);
        page.dragInsetTo(12);
        QCOMPARE(page.tab->inset(), 12);
        page.slider->setValue(kNinePoints);
        QCOMPARE(page.tab->inset(), 2);
        // The nine-point range ends below the 12 dragged before, and a QSlider cuts its value to a
        // smaller maximum. Such a cut must not be taken for a drag, or the return below could show
        // 10 and not 12.
        QCOMPARE(page.inset->maximum(), 10);
        page.slider->setValue(kFourPoints);
        QCOMPARE(page.tab->inset(), 12);
        QCOMPARE(page.inset->value(), 12);
        QCOMPARE(page.insetLabel->text(), QStringLiteral("Inset: 12%"));
        // A value the program moves the slider to is not the user's choice.
        page.inset->setValue(7);
        page.slider->setValue(kNinePoints);
        page.slider->setValue(kFourPoints);
        QCOMPARE(page.tab->inset(), 12);
    }

    void linearizationBandNeedsTwoLinearizingSets_data() {
        QTest::addColumn<std::vector<int>>("options");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<bool>("band");
        // 9, 25 and 28 are the linearizing sets, which makes three in the full list and one when
        // it ends at 9.
        QTest::newRow("three, advanced") << std::vector<int>{4, 5, 9, 25, 28} << true << true;
        QTest::newRow("three, basic") << std::vector<int>{4, 5, 9, 25, 28} << false << false;
        QTest::newRow("one, advanced") << std::vector<int>{4, 5, 9} << true << false;
    }
    void linearizationBandNeedsTwoLinearizingSets() {
        QFETCH(std::vector<int>, options);
        QFETCH(bool, advanced);
        QFETCH(bool, band);
        korvex::panel::calibrationOptionWidget labels(nullptr, advanced);
        for (const int count : options) {
            labels.addOption(count);
        }
        QCOMPARE(labels.showsLinearizationBand(), band);
        // The size is fixed because the pixel read below, at (2, 171), is chosen to fall in the
        // band at this height.
        labels.resize(70, 200);
        const QImage picture = labels.grab().toImage();
        // Left of the band's text and between the last two labels.
        QCOMPARE(picture.pixelColor(2, 171) == QColor(216, 216, 216), band);
    }

    void previewFillsItsPlaceholder() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        CalibrationPage page(world, false);
        page.tab->resize(635, 603);
        page.tab->show();
        // The layouts give the children their final sizes when the page is shown, so the geometry
        // is read only after that.
        QVERIFY(QTest::qWaitForWindowExposed(page.tab.get()));
        QWidget *placeholder = page.tab->findChild<QWidget *>("calibrationPreviewWidget");
        QCOMPARE(page.tab->preview()->geometry(), QRect(QPoint(0, 0), placeholder->size()));
        QVERIFY(placeholder->width() > 100);
        page.slider->setValue(kNinePoints);
        QCOMPARE(page.tab->preview()->pointCount(), 9);
    }

    void buttonOpensTheCalibrationOnTheCurrentDisplay() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        CalibrationPage page(world, true);
        page.slider->setValue(kNinePoints);
        world.model().setCurrentDisplay(1);
        QSignalSpy accepted(page.tab.get(), &CalibrationTab::calibrationAccepted);
        QTest::mouseClick(page.button, Qt::LeftButton);

        QDialog *window = page.tab->calibrationWindow();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QVERIFY(window->isModal());
        QCOMPARE(window->windowTitle(), QStringLiteral("CalWindow"));
        QCOMPARE(window->geometry(), QRect(1000, 0, 1280, 1024));
        korvex::calscreen::calibrationWidget *screen = page.tab->calibrationScreen();
        QCOMPARE(screen->session().pointCount(), 9);
        QCOMPARE(screen->session().inset(), 2);
        QCOMPARE(screen->session().calibrationMode(), CalibrationMode::Linearization);
        QVERIFY(screen->session().isVerificationEnabled());

        emit screen->calibrationAccepted();
        QCOMPARE(accepted.count(), 1);
        window->close();
        QTRY_VERIFY(page.tab->calibrationWindow() == nullptr);
    }

    // With the four-point set and the advanced view a tick gives alignment, as the table above
    // shows; gotFocus() has to undo the tick, the enabled state and the button text together.
    void gotFocusClearsTheChoiceWithoutALinearization() {
        ScreenModel world(kOneControllerEach);
        REQUIRE_WORLD(world);
        CalibrationPage page(world, true);
        page.box->setChecked(true);
        QVERIFY(page.tab->usesLinearization());
        page.tab->gotFocus();
        QVERIFY(!page.box->isChecked());
        QVERIFY(!page.box->isEnabled());
        QVERIFY(!page.tab->usesLinearization());
        QCOMPARE(page.button->text(), QStringLiteral("Begin Calibration"));
    }
};

QTEST_MAIN(CalibrationTabTest)
#include "calibrationtabtest.moc"
