#include <QTest>

#include "calibrationpage.h"
#include "model/pointset.h"
#include "panel/calibrationoptionwidget.h"

using korvex::test::CalibrationPage;
using korvex::test::ScreenModel;

namespace {

const char *const kOneController = R"({"controllers": [
  {"kind": "usb", "id": 1, "unit": 0, "display_text": "\\\\.\\DISPLAY1"}
]})";

}  // namespace

// The configuration is read once per process, so this page with nine point sets runs alone.
class CalibrationTabSetsTest : public QObject {
    Q_OBJECT

private slots:
    // The inset table has eight places: the first eight sets keep their drags, the ninth and
    // further start from their default each time, and nothing is written past the table.
    void moreThanEightSetsStayInsideTheInsetTable() {
        ScreenModel world(kOneController, korvex::test::pointSetConfiguration({3, 6, 7, 8}, 9));
        QVERIFY2(world.error().empty(), world.error().c_str());
        QCOMPARE(world.model().pointSets().size(), 9u);
        CalibrationPage page(world, true);
        QCOMPARE(page.slider->maximum(), 8);
        for (int position = 0; position <= 8; ++position) {
            page.slider->setValue(position);
            page.dragInsetTo(1 + position % 3);
        }
        // The last set (28 points, at the bottom) is the ninth.
        page.slider->setValue(4);
        page.slider->setValue(0);
        QCOMPARE(page.tab->pointCount(), 28);
        QCOMPARE(page.tab->inset(), 2);
        page.slider->setValue(8);
        QCOMPARE(page.tab->pointCount(), 3);
        QCOMPARE(page.tab->inset(), 1 + 8 % 3);
        QCOMPARE(static_cast<int>(page.tab->optionLabels()->options().size()), 9);
    }
};

QTEST_MAIN(CalibrationTabSetsTest)
#include "calibrationtabsetstest.moc"
