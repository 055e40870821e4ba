/*
 * Drives the click settings page through its real controls and checks what reaches the device
 * model and, in the last test, the driver. Tests of the page seed the model first, then call
 * build() and loadSettings(), because loading is what carries the model's values into the sliders.
 * They then click or press keys and read the result back from the sliders, the model and the count
 * of change signals. The area box is also tested on its own, by counting the pixels it paints.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "pageworld.h"
#include "panel/clickareaboxwidget.h"
#include "panel/clicksettingsimagewidget.h"
#include "panel/clicksettingstab.h"

using korvex::panel::clickAreaBoxWidget;
using korvex::panel::ClickSettingsImageWidget;
using korvex::panel::ClickSettingsTab;
using korvex::test::PageWorld;
namespace model = korvex::model;

namespace {

struct RightClick {
    uint32_t area = 0;
    uint32_t delay = 0;
    bool enabled = false;
};

// The model fills the three fields through reference arguments; the struct's zeros only give them
// a defined start.
RightClick rightClick(const model::QWDriverInterface &deviceModel) {
    RightClick held;
    deviceModel.getRightClickSettings(held.area, held.delay, held.enabled);
    return held;
}

// Returns area first, then time. The time is cast to int so that it compares directly with slider
// values.
QPair<int, int> doubleClick(const model::QWDriverInterface &deviceModel) {
    int32_t area = 0;
    uint32_t time = 0;
    deviceModel.getDoubleClickSettings(area, time);
    return {area, static_cast<int>(time)};
}

// The check box is left out on purpose of the list, since it stays usable while these six are
// disabled; tests check it separately.
const char *const kRightClickControls[] = {
    "rightClickAreaSlider",          "rightClickDelaySlider",
    "rightClickAreaDecreaseButton",  "rightClickAreaIncreaseButton",
    "rightClickDelayDecreaseButton", "rightClickDelayIncreaseButton"};
const char *const kDoubleClickControls[] = {
    "doubleClickAreaSlider",          "doubleClickDelaySlider",
    "doubleClickAreaDecreaseButton",  "doubleClickAreaIncreaseButton",
    "doubleClickDelayDecreaseButton", "doubleClickDelayIncreaseButton"};

class ClickWorld : public PageWorld<ClickSettingsTab> {
public:
    QSlider *slider(const char *name) const { return child<QSlider>(name); }
    QCheckBox *enable() const { return child<QCheckBox>("rightClickCheckBox"); }
    void press(const char *button) const {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    // The array is taken by reference so that its length N is deduced. The result is true only if
    // every named control is in the asked state, so passing false demands that all of them are
    // disabled, not merely one.
    template <size_t N>
    bool allEnabled(const char *const (&names)[N], bool enabled) const {
        for (const char *name : names) {
            if (child<QWidget>(name)->isEnabled() != enabled) {
                return false;
            }
        }
        return true;
    }
};

class ClickSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void loadingEnabledRightClickShowsItAndStoresNothing() {
        ClickWorld world;
        QVERIFY(world.ready());
        world.model().setRightClickSettings(600, 90, true);
        world.model().setDoubleClickSettings(21, 450);
        world.build().loadSettings();
        QVERIFY(world.enable()->isChecked());
        QCOMPARE(world.slider("rightClickAreaSlider")->value(), 600);
        QCOMPARE(world.slider("rightClickDelaySlider")->value(), 90);
        QCOMPARE(world.slider("doubleClickAreaSlider")->value(), 21);
        QCOMPARE(world.slider("doubleClickDelaySlider")->value(), 450);
        QVERIFY(world.allEnabled(kRightClickControls, true));
        // The boxes show shares of the slider ranges: 600 gives 30 percent and 21 gives 15, which
        // fits ranges of 2000 and 140.
        QCOMPARE(world.page->rightClickAreaBox()->areaPercent(), 30);
        QCOMPARE(world.page->doubleClickAreaBox()->areaPercent(), 15);
        // Loading moves the sliders, but that must not count as an edit by the user.
        QCOMPARE(world.changes->count(), 0);
        QCOMPARE(rightClick(world.model()).area, 600u);
    }

    void enablingStoresTheStartValuesWhateverTheSlidersShowed() {
        ClickWorld world;
        QVERIFY(world.ready());
        world.model().setRightClickSettings(0, 0, false);
        world.build().loadSettings();
        QVERIFY(!world.enable()->isChecked());
        QVERIFY(world.allEnabled(kRightClickControls, false));
        QCOMPARE(world.slider("rightClickAreaSlider")->value(), 0);
        // The box shows the slider's 0 from the first load, not the square it started with.
        QCOMPARE(world.page->rightClickAreaBox()->areaPercent(), 0);
        // The point lies near the top left corner, over the check mark. The default is the
        // widget's centre, which can fall to the right of the text, where a check box ignores
        // clicks.
        QTest::mouseClick(world.enable(), Qt::LeftButton, {}, QPoint(6, 6));
        const RightClick held = rightClick(world.model());
        QCOMPARE(held.area, 1000u);
        QCOMPARE(held.delay, 150u);
        QVERIFY(held.enabled);
        QVERIFY(world.allEnabled(kRightClickControls, true));
        // Only some change is required, as enabling sets more than one value and the number of
        // signals is not part of the rule.
        QVERIFY(world.changes->count() > 0);
    }

    void uncheckingStoresDisabledWithZeroSliders() {
        ClickWorld world;
        QVERIFY(world.ready());
        // Both values differ from the start values 1000 and 150, and from the zeros expected after
        // unchecking.
        world.model().setRightClickSettings(1300, 200, true);
        world.build().loadSettings();
        world.enable()->click();
        const RightClick held = rightClick(world.model());
        QCOMPARE(held.area, 0u);
        QCOMPARE(held.delay, 0u);
        QVERIFY(!held.enabled);
        QCOMPARE(world.slider("rightClickAreaSlider")->value(), 0);
        QCOMPARE(world.slider("rightClickDelaySlider")->value(), 0);
        QVERIFY(world.allEnabled(kRightClickControls, false));
    }

    void aSliderAtZeroStoresDisabled_data() {
        QTest::addColumn<QString>("slider");
        QTest::newRow("area") << "rightClickAreaSlider";
        QTest::newRow("delay") << "rightClickDelaySlider";
    }
    void aSliderAtZeroStoresDisabled() {
        QFETCH(QString, slider);
        ClickWorld world;
        QVERIFY(world.ready());
        world.model().setRightClickSettings(1000, 150, true);
        world.build().loadSettings();
        auto *moved = world.slider(slider.toLatin1());
        moved->setFocus();
        // Home takes a slider to its minimum, here 0, in one user action.
        QTest::keyClick(moved, Qt::Key_Home);
        QCOMPARE(moved->value(), 0);
        // A single zero is enough to store right-click as disabled, but the check box keeps its
        // mark until the page is loaded again.
        QVERIFY(!rightClick(world.model()).enabled);
        QVERIFY(world.enable()->isChecked());
        world.page->loadSettings();
        QVERIFY(!world.enable()->isChecked());
        QCOMPARE(world.slider("rightClickAreaSlider")->value(), 0);
        // Loading a disabled setting zeroes both sliders, including the one that was not moved. In
        // the "area" row the delay was still 150 before the reload.
        QCOMPARE(world.slider("rightClickDelaySlider")->value(), 0);
    }

    void stepButtonsMoveBySteps_data() {
        QTest::addColumn<QString>("slider");
        // The prefix completes the button names and later selects which stored value to compare.
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("step");
        QTest::newRow("right-click area") << "rightClickAreaSlider"
                                          << "rightClickArea" << 1000 << 100;
        QTest::newRow("right-click delay") << "rightClickDelaySlider"
                                           << "rightClickDelay" << 150 << 15;
        QTest::newRow("double-click area") << "doubleClickAreaSlider"
                                           << "doubleClickArea" << 70 << 7;
        QTest::newRow("double-click speed") << "doubleClickDelaySlider"
                                            << "doubleClickDelay" << 500 << 100;
    }
    void stepButtonsMoveBySteps() {
        QFETCH(QString, slider);
        QFETCH(QString, prefix);
        QFETCH(int, start);
        QFETCH(int, step);
        ClickWorld world;
        QVERIFY(world.ready());
        world.model().setRightClickSettings(1000, 150, true);
        world.model().setDoubleClickSettings(70, 500);
        world.build().loadSettings();
        world.press((prefix + "IncreaseButton").toLatin1());
        QCOMPARE(world.slider(slider.toLatin1())->value(), start + step);
        // One press up and two down end one step below the start: the right-click area goes 1000,
        // 1100, 1000, 900.
        world.press((prefix + "DecreaseButton").toLatin1());
        world.press((prefix + "DecreaseButton").toLatin1());
        QCOMPARE(world.slider(slider.toLatin1())->value(), start - step);
        // Each press reports exactly one change, so three presses give three.
        QCOMPARE(world.changes->count(), 3);
        const RightClick held = rightClick(world.model());
        const QPair<int, int> doubled = doubleClick(world.model());
        // The last branch stands for "doubleClickDelay", so a row with a new prefix needs a branch
        // of its own.
        const int stored = prefix == "rightClickArea"    ? static_cast<int>(held.area)
                           : prefix == "rightClickDelay" ? static_cast<int>(held.delay)
                           : prefix == "doubleClickArea" ? doubled.first
                                                         : doubled.second;
        QCOMPARE(stored, start - step);
    }

    void doubleClickSpeedNeverGoesBelowOne() {
        ClickWorld world;
        QVERIFY(world.ready());
        world.model().setDoubleClickSettings(10, 1);
        world.build().loadSettings();
        // A full step down from 1 would be 1 - 100 = -99. The slider stays at its minimum of 1
        // instead, and as its value does not move, no change is reported.
        world.press("doubleClickDelayDecreaseButton");
        QCOMPARE(world.slider("doubleClickDelaySlider")->value(), 1);
        QCOMPARE(doubleClick(world.model()).second, 1);
        QCOMPARE(world.changes->count(), 0);
    }

    void areaBoxSide_data() {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("side");
        QTest::newRow("none") << 0 << 1;
        // The rows fit 60 pixels for 100 percent, cut to whole pixels and never below 1: 3 percent
        // is 1.8, so 1, and 0 percent is raised to 1.
        QTest::newRow("smallest") << 3 << 1;
        QTest::newRow("half") << 50 << 30;
        QTest::newRow("full") << 100 << 60;
    }
    void areaBoxSide() {
        QFETCH(int, percent);
        QFETCH(int, side);
        QCOMPARE(clickAreaBoxWidget::sideFor(percent), side);
        clickAreaBoxWidget box;
        // The height of 100 puts the middle of the box at row 50, the row scanned below.
        box.resize(150, 100);
        box.setAreaPercent(percent);
        const QImage picture = box.grab().toImage();
        // The outlined square covers side + 1 pixels across its middle row.
        const QColor outline(128, 0, 0);
        const QColor fill(128, 128, 255);
        int covered = 0;
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, 50);
            // The conditional applies to the whole "or", so a pixel counts once. Colours must
            // match exactly. For a side of 30 the row holds two outline pixels and 29 of fill, 31
            // in all.
            covered += colour == outline || colour == fill ? 1 : 0;
        }
        QCOMPARE(covered, side + 1);
    }

    void forcedPoliciesShowStoredValuesLocked() {
        ClickWorld world;
        QVERIFY(world.ready());
        world.settings().rightClickForced = true;
        // Forcing only the double-click area locks the speed controls as well, as the last check
        // shows. The flags are set before build() so that the page finds them in place.
        world.settings().doubleClickAreaForced = true;
        world.model().setRightClickSettings(800, 60, true);
        world.build().loadSettings();
        QVERIFY(world.enable()->isChecked());
        QVERIFY(!world.enable()->isEnabled());
        QCOMPARE(world.slider("rightClickAreaSlider")->value(), 800);
        QVERIFY(world.allEnabled(kRightClickControls, false));
        QVERIFY(world.allEnabled(kDoubleClickControls, false));
    }

    void testPictureFollowsTheButtons() {
        ClickWorld world;
        QVERIFY(world.ready());
        world.build().loadSettings();
        ClickSettingsImageWidget *picture = world.page->imageWidget();
        QTest::mousePress(picture, Qt::LeftButton);
        QVERIFY(picture->isLeftDown());
        QTest::mouseRelease(picture, Qt::LeftButton);
        QVERIFY(!picture->isLeftDown());
        QVERIFY(!picture->isRightShown());
        QTest::mousePress(picture, Qt::RightButton);
        QVERIFY(picture->isRightShown());
        QTest::mouseRelease(picture, Qt::RightButton);
        // The left picture ends with its button, but the right one outlasts the release and goes
        // away only after a time, which the next line waits for with the event loop running.
        QVERIFY(picture->isRightShown());
        QTRY_VERIFY_WITH_TIMEOUT(!picture->isRightShown(), 2000);
    }

    void applyAndCommitReachTheDriver() {
        ClickWorld world;
        QVERIFY(world.ready());
        world.model().selectController(0, true, true);
        world.build().loadSettings();
        // What the page loads here is not set by the test. Unchecking first makes the next click
        // an enabling one, which stores the start values 1000 and 150.
        if (world.enable()->isChecked()) {
            world.enable()->click();
        }
        world.enable()->click();
        world.press("rightClickAreaIncreaseButton");
        world.press("rightClickDelayDecreaseButton");
        world.press("doubleClickAreaIncreaseButton");
        world.model().applySettings();
        // One step up from 1000 gives 1100 and one step down from 150 gives 135.
        QCOMPARE(world.driver("sent").value("right_click_area").toInt(), 1100);
        QCOMPARE(world.driver("sent").value("right_click_delay").toInt(), 135);
        // The double-click area has no known start value here, so it is compared with the slider
        // and not with a number.
        QCOMPARE(world.model().systemDoubleClickWidth(),
                 world.slider("doubleClickAreaSlider")->value());
        // applySettings() sends the values without storing them; only commitSettings() below makes
        // them appear under "stored".
        QVERIFY(world.driver("stored").value("right_click_area").toInt() != 1100);
        world.model().commitSettings();
        QCOMPARE(world.driver("stored").value("right_click_area").toInt(), 1100);
    }
};

}  // namespace

QTEST_MAIN(ClickSettingsTest)
#include "clicksettingstest.moc"
