#include <QGuiApplication>
#include <QStyleHints>
#include <QTemporaryFile>
#include <QtTest>

#include "platform/system/displays.h"

namespace korvex::platform {

// The screens come from the offscreen platform's configuration file, which main()
// writes before the application starts.
class QtDisplaySourceTest : public QObject {
    Q_OBJECT

private slots:
    void listsScreensInOrderWithTheirRectangles() {
        QtDisplaySource source;
        const std::vector<DisplayInfo> displays = source.displays();
        QCOMPARE(displays.size(), size_t{2});
        QCOMPARE(QString::fromStdString(displays[0].deviceName), QStringLiteral("DISPLAY1"));
        QCOMPARE(displays[0].rectangle.left, 0);
        QCOMPARE(displays[0].rectangle.top, 0);
        QCOMPARE(displays[0].rectangle.right, 1920);
        QCOMPARE(displays[0].rectangle.bottom, 1080);
        QCOMPARE(QString::fromStdString(displays[1].deviceName), QStringLiteral("DISPLAY2"));
        QCOMPARE(displays[1].rectangle.left, -1280);
        QCOMPARE(displays[1].rectangle.top, -100);
        QCOMPARE(displays[1].rectangle.right, 0);
        QCOMPARE(displays[1].rectangle.bottom, 924);
    }

    void marksOnlyThePrimaryScreen() {
        QtDisplaySource source;
        const std::vector<DisplayInfo> displays = source.displays();
        QCOMPARE(displays.size(), size_t{2});
        QVERIFY(displays[0].primary);
        QVERIFY(!displays[1].primary);
    }

    void unrotatedScreensReportZeroDegrees() {
        QtDisplaySource source;
        for (const DisplayInfo &display : source.displays()) {
            QCOMPARE(display.orientationDegrees, 0);
        }
    }

    void virtualDesktopBoundsEveryScreen() {
        QtDisplaySource source;
        const DisplayRect desktop = source.virtualDesktop();
        QCOMPARE(desktop.left, -1280);
        QCOMPARE(desktop.top, -100);
        QCOMPARE(desktop.right, 1920);
        QCOMPARE(desktop.bottom, 1080);
    }

    void doubleClickSettingsFollowTheStyleHints() {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(321);
        QtDisplaySource source;
        QCOMPARE(source.doubleClickTimeMs(), 321);
        QVERIFY(source.doubleClickDistance() > 0);
    }
};

}  // namespace korvex::platform

int main(int argc, char **argv) {
    QTemporaryFile screens;
    if (!screens.open()) {
        return 1;
    }
    screens.write(R"({"screens":[
        {"name":"DISPLAY1","x":0,"y":0,"width":1920,"height":1080},
        {"name":"DISPLAY2","x":-1280,"y":-100,"width":1280,"height":1024}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    QGuiApplication application(argc, argv);
    korvex::platform::QtDisplaySourceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "qtdisplaysource_test.moc"
