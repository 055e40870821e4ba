// The click settings' test picture shows the picture of its state, whichever state it is
// first painted in.
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <iterator>

#include "panel/clicksettingsimagewidget.h"

using korvex::panel::ClickSettingsImageWidget;

namespace {

const QSize kWidgetSize(200, 240);
// With the 200 by 240 widget this is a 200 by 200 square, rows 15 to 214. It has to be the
// rectangle the widget paints its picture into, or the comparison would take in plain background.
const QRect kPictureArea(0, 15, kWidgetSize.width(), kWidgetSize.height() - 40);
const char *const kPictureFiles[] = {
    ":/images/clickSettingsImageWidget/normalClick.png",
    ":/images/clickSettingsImageWidget/leftClick.png",
    ":/images/clickSettingsImageWidget/rightClick.png",
};

// The picture area of what the widget shows.
QImage shownPicture(ClickSettingsImageWidget &widget) {
    // grab() renders the widget off screen, so the tests never have to show it. RGB32 on both
    // sides keeps alpha out of the comparison.
    return widget.grab().toImage().copy(kPictureArea).convertToFormat(QImage::Format_RGB32);
}

// A picture scaled into the picture area, on the widget's own background.
QImage expectedPicture(const char *file, const QColor &background) {
    QImage canvas(kPictureArea.size(), QImage::Format_RGB32);
    // Filled before drawing, because transparent parts of a picture let the background through.
    canvas.fill(background);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(canvas.rect(), QPixmap(file));
    return canvas;
}

double meanDifference(const QImage &one, const QImage &other) {
    // Adds up the absolute red, green and blue differences and divides by the pixel count, so the
    // result runs from 0 for equal images to 765 for black against white. The first image sets the
    // loop bounds, so the other must be at least as large.
    double sum = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b));
        }
    }
    return sum / (one.width() * one.height());
}

// The picture file that the shown picture matches best.
int nearestPicture(const QImage &shown, const QColor &background) {
    int nearest = -1;
    double smallest = 0;
    for (int index = 0; index < static_cast<int>(std::size(kPictureFiles)); ++index) {
        const double difference =
            meanDifference(shown, expectedPicture(kPictureFiles[index], background));
        // The negative index admits the first picture whatever its difference. After that only a
        // strictly smaller difference wins, so a tie keeps the lower index.
        if (nearest < 0 || difference < smallest) {
            nearest = index;
            smallest = difference;
        }
    }
    return nearest;
}

}  // namespace

class ClickPictureTest : public QObject {
    Q_OBJECT

private slots:
    void theStateShowsItsPicture_data() {
        // Mouse events in order: L or R for the button, + pressed, - released.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("picture");  // index into kPictureFiles
        QTest::newRow("untouched") << QStringList{} << 0;
        QTest::newRow("left held") << QStringList{"L+"} << 1;
        QTest::newRow("left released") << QStringList{"L+", "L-"} << 0;
        QTest::newRow("right held") << QStringList{"R+"} << 2;
        // Releasing the right button does not bring the normal picture back at once; the test with
        // the time limit waits for that.
        QTest::newRow("right released") << QStringList{"R+", "R-"} << 2;
        QTest::newRow("left held after a right click") << QStringList{"R+", "R-", "L+"} << 1;
        // The later press decides: the right picture shows although the left button is still down.
        QTest::newRow("right click while left held") << QStringList{"L+", "R+", "R-"} << 2;
    }

    void theStateShowsItsPicture() {
        QFETCH(QStringList, events);
        QFETCH(int, picture);
        ClickSettingsImageWidget widget;
        widget.resize(kWidgetSize);
        // All events are played before the only grab, so the widget paints for the first time in
        // the state under test.
        for (const QString &event : events) {
            const Qt::MouseButton button = event[0] == 'L' ? Qt::LeftButton : Qt::RightButton;
            if (event[1] == '+') {
                QTest::mousePress(&widget, button);
            } else {
                QTest::mouseRelease(&widget, button);
            }
        }
        const QColor background = widget.palette().color(widget.backgroundRole());
        QCOMPARE(nearestPicture(shownPicture(widget), background), picture);
    }

    void theRightClickPictureGivesWayAfterItsTime() {
        ClickSettingsImageWidget widget;
        widget.resize(kWidgetSize);
        const QColor background = widget.palette().color(widget.backgroundRole());
        // This grab makes the widget paint its normal picture first, so the later grabs check that
        // a change of state replaces a picture already painted.
        QCOMPARE(nearestPicture(shownPicture(widget), background), 0);
        QTest::mousePress(&widget, Qt::RightButton);
        QTest::mouseRelease(&widget, Qt::RightButton);
        QCOMPARE(nearestPicture(shownPicture(widget), background), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!widget.isRightShown(), 2000);
        QCOMPARE(nearestPicture(shownPicture(widget), background), 0);
    }
};

QTEST_MAIN(ClickPictureTest)
#include "clickpicturetest.moc"
