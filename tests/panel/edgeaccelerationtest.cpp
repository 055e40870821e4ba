/*
 * Tests the four acceleration bands along the screen edges, on the settings page and on the
 * full-size test screen. A band is held in the model as a byte, where 255 means a quarter of the
 * widget's width or height. Values travel from the model to the bands with loadSettings() and back
 * by dragging a handle. The test button sends them to the driver and opens a second set of bands
 * over the display. Positions depend on the widget's size, so the page is sized and laid out
 * before a handle is looked up.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <array>

#include "model/touchsettingsword.h"
#include "pageworld.h"
#include "panel/edgeaccelerationtab.h"
#include "panel/edgeaccelerationwidget.h"
#include "panel/edgeaccerationtestdialog.h"

using korvex::panel::edgeAccelerationTab;
using korvex::panel::edgeAccelerationWidget;
using korvex::panel::EdgeAccerationTestDialog;
using korvex::test::PageWorld;
namespace model = korvex::model;

namespace {

using Edges = std::array<int, 4>;  // left, top, right, bottom

// Widens the bytes to int, in the order left, top, right, bottom that the tests also use as edge
// indices 0 to 3.
Edges held(const model::QWDriverInterface &deviceModel) {
    uint8_t left = 0, top = 0, right = 0, bottom = 0;
    deviceModel.getEdgeAcceleration(left, top, right, bottom);
    return {left, top, right, bottom};
}

QPoint centre(const QRect &handle) {
    return handle.center();
}

// A drag that goes through the widget's own mouse handling, from a handle to a point.
void drag(QWidget *widget, QPoint from, QPoint to) {
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    // A move has no button of its own and reports the held one separately, which is how a handler
    // tells a drag from hovering. The event is sent straight to the widget, so the target may lie
    // outside it.
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

class EdgeWorld : public PageWorld<edgeAccelerationTab> {
public:
    edgeAccelerationWidget *bands() const { return page->bands(); }
    edgeAccelerationTab &buildSized() {
        build();
        page->resize(836, 892);
        // Runs the pending events, so that the layout has given the bands their size before a test
        // computes positions from it.
        QTest::qWait(0);
        return *page;
    }
};

class EdgeAccelerationTest : public QObject {
    Q_OBJECT

private slots:
    void widgetFillsTheBezelCentre() {
        EdgeWorld world;
        QVERIFY(world.ready());
        world.buildSized();
        QWidget *monitor = world.child<QWidget>("widgetMonitor");
        QTRY_COMPARE(world.bands()->geometry(), monitor->rect());
        // Guards against both rectangles agreeing only because neither has been laid out yet.
        QVERIFY(world.bands()->width() > 400);
    }

    void dragsStopAtTheQuarterAndGiveZeroPastTheEdge_data() {
        QTest::addColumn<int>("edge");
        QTest::addColumn<QPoint>("target");  // in fractions of 1000 of the widget
        QTest::addColumn<int>("stored");
        QTest::newRow("left past the quarter") << 0 << QPoint(600, 500) << 255;
        QTest::newRow("left off the widget") << 0 << QPoint(-100, 500) << 0;
        QTest::newRow("top past the quarter") << 1 << QPoint(500, 700) << 255;
        QTest::newRow("top off the widget") << 1 << QPoint(500, -50) << 0;
        QTest::newRow("right left of three quarters") << 2 << QPoint(300, 500) << 255;
        QTest::newRow("right off the widget") << 2 << QPoint(1100, 500) << 0;
        QTest::newRow("bottom above three quarters") << 3 << QPoint(500, 200) << 255;
        QTest::newRow("bottom off the widget") << 3 << QPoint(500, 1200) << 0;
    }
    void dragsStopAtTheQuarterAndGiveZeroPastTheEdge() {
        QFETCH(int, edge);
        QFETCH(QPoint, target);
        QFETCH(int, stored);
        EdgeWorld world;
        QVERIFY(world.ready());
        // 51 is a fifth of 255, so each band starts at 5 percent. Starting away from both 0 and
        // 255 makes each drag a visible change and shows whether the other three edges kept their
        // value.
        world.model().setEdgeAcceleration(51, 51, 51, 51, model::kLeaveUnchanged);
        world.buildSized().loadSettings();
        edgeAccelerationWidget *bands = world.bands();
        const QRect before = bands->innerArea();
        const QRect handles[] = {bands->leftHandle(), bands->topHandle(), bands->rightHandle(),
                                 bands->bottomHandle()};
        // Multiplying before dividing keeps the whole-number result exact to a pixel. A target of
        // -100 lies a tenth of the width to the left of the widget.
        const QPoint to(target.x() * bands->width() / 1000, target.y() * bands->height() / 1000);
        drag(bands, centre(handles[edge]), to);
        // Only the dragged edge may differ from what was loaded.
        Edges expected = {51, 51, 51, 51};
        expected[static_cast<size_t>(edge)] = stored;
        QCOMPARE(held(world.model()), expected);
        QVERIFY(world.changes->count() >= 1);
        const QRect after = bands->innerArea();
        // The opposite side stays where it was on screen.
        switch (edge) {
            case 0:
                QCOMPARE(after.right(), before.right());
                QCOMPARE(after.left(), stored == 0 ? 0 : bands->width() / 4);
                break;
            case 1:
                QCOMPARE(after.bottom(), before.bottom());
                break;
            case 2:
                QCOMPARE(after.left(), before.left());
                break;
            default:
                QCOMPARE(after.top(), before.top());
                break;
        }
        // Labels give the band as a share of the whole width or height, so the full byte reads
        // 25.0% and not 100%.
        const QString label = stored == 0 ? "0.0%" : "25.0%";
        const QString labels[] = {bands->leftLabel(), bands->topLabel(), bands->rightLabel(),
                                  bands->bottomLabel()};
        QCOMPARE(labels[edge], label);
    }

    void loadedValuesShowAsBandsAndStoreNothing_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << "0.0%";
        QTest::newRow("a fifth") << 51 << "5.0%";
        // 127 / 255 * 25 is 12.45, which one decimal shows as 12.5.
        QTest::newRow("half") << 127 << "12.5%";
        QTest::newRow("full") << 255 << "25.0%";
    }
    void loadedValuesShowAsBandsAndStoreNothing() {
        QFETCH(int, value);
        QFETCH(QString, label);
        EdgeWorld world;
        QVERIFY(world.ready());
        const auto byte = static_cast<uint32_t>(value);
        world.model().setEdgeAcceleration(byte, byte, byte, byte, model::kLeaveUnchanged);
        world.buildSized().loadSettings();
        edgeAccelerationWidget *bands = world.bands();
        // For 51 this is 0.05. The right and bottom edges are measured from the left and top, so
        // theirs is 1 - 0.05 = 0.95.
        const float band = static_cast<float>(value / 255.0 * 0.25);
        QCOMPARE(bands->leftEdge(), band);
        QCOMPARE(bands->topEdge(), band);
        QCOMPARE(bands->rightEdge(), 1.0f - band);
        QCOMPARE(bands->bottomEdge(), 1.0f - band);
        QCOMPARE(bands->leftLabel(), label);
        QCOMPARE(bands->rightLabel(), label);
        QCOMPARE(bands->topLabel(), label);
        QCOMPARE(bands->bottomLabel(), label);
        // Every digit is readable: no label's text lies under its handle and its arrows.
        const QRect handles[] = {bands->leftHandle(), bands->topHandle(), bands->rightHandle(),
                                 bands->bottomHandle()};
        // The measured text stands for the drawn one only while this font is the one the widget
        // uses for its labels.
        const QFontMetrics metrics(QFont("Arial", 12));
        const auto placements = bands->labelPlacements();
        for (size_t edge = 0; edge < placements.size(); ++edge) {
            const QRect text =
                metrics.boundingRect(placements[edge].area, placements[edge].alignment, label);
            // On failure the message is the edge's index, 0 for left to 3 for bottom.
            QVERIFY2(!text.intersects(handles[edge]), qPrintable(QString::number(edge)));
        }
        QCOMPARE(world.changes->count(), 0);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(held(world.model()), (Edges{value, value, value, value}));
    }

    void clicksAwayFromTheHandlesMoveNothing() {
        EdgeWorld world;
        QVERIFY(world.ready());
        world.buildSized().loadSettings();
        edgeAccelerationWidget *bands = world.bands();
        const QPoint middle = bands->rect().center();
        drag(bands, middle, middle + QPoint(40, 40));
        // The second drag ends outside the widget: leaving it moves a band only if the press was
        // on a handle.
        drag(bands, middle, QPoint(-10, -10));
        QCOMPARE(world.changes->count(), 0);
    }

    // The test screen lies over the current display wherever that is on the desktop, with its
    // bands scaled to it and "End Test" in its centre; the driver has the page's values at once.
    void testScreenCoversTheCurrentDisplay_data() {
        QTest::addColumn<int>("display");
        QTest::newRow("first") << 0;
        QTest::newRow("second, right of the first") << 1;
    }
    void testScreenCoversTheCurrentDisplay() {
        QFETCH(int, display);
        EdgeWorld world;
        QVERIFY(world.ready());
        QCOMPARE(world.model().displayCount(), 2);
        world.model().selectController(0, true, true);
        world.model().setCurrentDisplay(display);
        // Four different values, so that a mix-up of edges shows.
        world.model().setEdgeAcceleration(255, 0, 51, 102, model::kLeaveUnchanged);
        world.buildSized().loadSettings();
        QTest::mouseClick(world.child<QPushButton>("testAccelerationButton"), Qt::LeftButton);
        // The eight hex digits hold one byte for each edge, with left lowest: 66 is bottom 102, 33
        // is right 51, 00 is top and ff is left 255. Nothing else here applies the settings, so
        // the click itself must send them.
        QCOMPARE(world.driver("sent").value("edge_acceleration").toString().left(8), "663300ff");
        EdgeAccerationTestDialog *screen = world.page->testScreen();
        QVERIFY(screen != nullptr);
        QVERIFY(screen->isVisible());
        QVERIFY(screen->windowFlags() & Qt::FramelessWindowHint);
        const QRect expected = QGuiApplication::screens().at(display)->geometry();
        QTRY_COMPARE(screen->geometry(), expected);
        edgeAccelerationWidget *bands = screen->bands();
        QVERIFY(bands->isTestMode());
        const QRect inner = bands->innerArea();
        QCOMPARE(inner.left(), expected.width() / 4);
        QCOMPARE(inner.top(), 0);
        // x() + width() is used because QRect::right() is one less. The right band is 5 percent,
        // so it starts at 0.95 of the width; the product is taken in float, as a double could be
        // cut to a different pixel.
        QCOMPARE(inner.x() + inner.width(),
                 static_cast<int>(static_cast<float>(expected.width()) * 0.95f));
        QCOMPARE(screen->endButton()->geometry(),
                 QRect(expected.width() / 2 - 50, expected.height() / 2 - 37, 100, 75));
        // The test screen's copy takes no drags.
        const Edges before = held(world.model());
        drag(bands, bands->rect().center(), QPoint(0, 0));
        QCOMPARE(bands->innerArea(), inner);
        QCOMPARE(held(world.model()), before);
        QTest::mouseClick(screen->endButton(), Qt::LeftButton);
        // The page lets go of the test screen only once events have run, so this polls. The
        // pointers taken from it must not be used afterwards.
        QTRY_VERIFY(world.page->testScreen() == nullptr);
    }

    void testScreenWithoutACurrentDisplayUsesThePagesScreen() {
        EdgeWorld world;
        QVERIFY(world.ready());
        // With -1 no display is current, and the page falls back to the screen it is on itself.
        world.model().setCurrentDisplay(-1);
        world.buildSized().loadSettings();
        QTest::mouseClick(world.child<QPushButton>("testAccelerationButton"), Qt::LeftButton);
        QVERIFY(world.page->testScreen() != nullptr);
        QCOMPARE(world.page->testedDisplay(), world.page->screen()->geometry());
        // Escape closes the test screen just as its button does.
        QTest::keyClick(world.page->testScreen(), Qt::Key_Escape);
        QTRY_VERIFY(world.page->testScreen() == nullptr);
    }
};

}  // namespace

QTEST_MAIN(EdgeAccelerationTest)
#include "edgeaccelerationtest.moc"
