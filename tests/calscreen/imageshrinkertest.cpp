/*
 * Exercises a press-and-hold target widget, mostly by calling its event handlers and timer slots
 * directly, so that each step happens exactly when a test asks for it. The play() helper turns a
 * short script into such calls, and table-driven tests then compare size, flags, label and signal
 * count. Other tests let the widget's own timers run under the event loop, send it real mouse
 * events, or grab it into an image and judge the pixels. Each test builds its own widget, so no
 * state carries over.
 */
#include <QSignalSpy>
#include <QTest>

#include "calscreen/imageshrinker.h"

using korvex::calscreen::imageShrinker;

namespace {

// A script of direct calls: p press, r release, s shrink step, g grow step, x reset, each
// optionally preceded by a repeat count ("46s" is 46 shrink steps).
void play(imageShrinker &target, const QString &script) {
    int count = 0;
    for (const QChar action : script) {
        // Digits build up a decimal number until an action follows: for "46s" count goes 4, then 4
        // * 10 + 6 = 46.
        if (action.isDigit()) {
            count = count * 10 + action.digitValue();
            continue;
        }
        // An action with no number before it has count 0, which qMax turns into one call.
        for (int repeat = 0; repeat < qMax(count, 1); ++repeat) {
            switch (action.toLatin1()) {
                case 'p':
                    target.mousePressEvent();
                    break;
                case 'r':
                    target.mouseReleaseEvent();
                    break;
                case 's':
                    target.shrinkTimeout();
                    break;
                case 'g':
                    target.growTimeout();
                    break;
                case 'x':
                    target.resetTarget();
                    break;
                default:
                    // QFAIL records the failure and returns from play() alone, which is why play()
                    // returns void; the calling test still goes on to its own checks.
                    QFAIL(qPrintable(QStringLiteral("bad action ") + action));
            }
        }
        // A count belongs to one action: in "p46sr" the release must happen once, not 46 times.
        count = 0;
    }
}

// Columns of non-background pixels along the widget's middle row.
QPair<int, int> pictureSpan(const QImage &shot) {
    const int row = shot.height() / 2;
    // The leftmost pixel of the row serves as the background, so the picture must leave that
    // column free.
    const QColor background = shot.pixelColor(0, row);
    int first = -1;
    int last = -1;
    for (int x = 0; x < shot.width(); ++x) {
        const QColor colour = shot.pixelColor(x, row);
        const int difference = qAbs(colour.red() - background.red()) +
                               qAbs(colour.green() - background.green()) +
                               qAbs(colour.blue() - background.blue());
        // The three channel differences are summed, so 13 per channel (39) still counts as
        // background and 14 per channel (42) as picture.
        if (difference > 40) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    // Stays {-1, -1} when no pixel differs enough from the background.
    return {first, last};
}

}  // namespace

class ImageShrinkerTest : public QObject {
    Q_OBJECT

private slots:
    void startsAtRestWithTheFirstPicture() {
        imageShrinker target;
        QCOMPARE(target.offset(), 0);
        QCOMPARE(target.extent(), QSize(113, 113));
        QCOMPARE(target.imagePath(), QStringLiteral(":/images/calibrationWidget/TouchImage1.png"));
        QCOMPARE(target.labelAlignment(), Qt::AlignRight | Qt::AlignBottom);
        QVERIFY(!target.isShrinking() && !target.isGrowing() && !target.isFullyShrunk());
    }

    void signalAndSlotsAreDeclaredInOrder() {
        const QMetaObject &meta = imageShrinker::staticMetaObject;
        // methodOffset() skips the methods inherited from the base classes. moc numbers a class's
        // signals before its slots, so the signal has the first index whatever its place in the
        // class.
        const int first = meta.methodOffset();
        QCOMPARE(meta.methodCount() - first, 4);
        QCOMPARE(meta.method(first).methodSignature(), QByteArray("targetAccepted()"));
        QCOMPARE(meta.method(first + 1).methodSignature(), QByteArray("growTimeout()"));
        QCOMPARE(meta.method(first + 2).methodSignature(), QByteArray("shrinkTimeout()"));
        QCOMPARE(meta.method(first + 3).methodSignature(), QByteArray("flipImageTimeout()"));
    }

    void transitions_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("shrinking");
        QTest::addColumn<bool>("growing");
        QTest::addColumn<bool>("fullyShrunk");
        QTest::addColumn<int>("accepted");

        QTest::newRow("press starts shrinking") << "p" << 0 << true << false << false << 0;
        QTest::newRow("each step shrinks a pixel") << "p3s" << 3 << true << false << false << 0;
        // 46 steps take the side from 113 down to 67 pixels, but the widget still counts as
        // shrinking.
        QTest::newRow("46 steps reach the smallest size")
            << "p46s" << 46 << true << false << false << 0;
        // The 47th step leaves the offset at 46; it finds the smallest size already reached and
        // swaps the shrinking flag for the fully shrunk one.
        QTest::newRow("the 47th step marks fully shrunk")
            << "p47s" << 46 << false << false << true << 0;
        QTest::newRow("release when fully shrunk accepts, picture stays small")
            << "p47sr" << 46 << false << false << false << 1;
        // Same size as a fully shrunk target, but the flag is not set yet, so the release counts
        // as early and emits nothing.
        QTest::newRow("release before the 47th step grows back")
            << "p46sr" << 46 << false << true << false << 0;
        // Growing is still true at offset 0, because the step that reaches full size does not end
        // the growth; the next row adds the step that does.
        QTest::newRow("early release grows back to full size")
            << "p20sr20g" << 0 << false << true << false << 0;
        QTest::newRow("growth stops at full size")
            << "p20sr21g" << 0 << false << false << false << 0;
        // 20 steps down and 5 back leave offset 15, and the press carries on from there instead of
        // starting over.
        QTest::newRow("press while growing shrinks from the current size")
            << "p20sr5gp" << 15 << true << false << false << 0;
        QTest::newRow("press when fully shrunk starts and stops the shrink again")
            << "p47sps" << 46 << false << false << true << 0;
        // The first release clears the fully shrunk flag, so the second one is handled like an
        // early release.
        QTest::newRow("second release after acceptance grows, no second signal")
            << "p47srr" << 46 << false << true << false << 1;
        QTest::newRow("release without press stops at the first grow step")
            << "rg" << 0 << false << false << false << 0;
        QTest::newRow("reset returns to full size and stops growing")
            << "p30srx" << 0 << false << false << false << 0;
        // The count of 1 comes from the release; the reset itself must not emit the signal again.
        QTest::newRow("reset after acceptance") << "p47srx" << 0 << false << false << false << 1;
    }

    void transitions() {
        QFETCH(QString, script);
        imageShrinker target;
        // The spy has to exist before the script runs, since it records only signals emitted after
        // it connects.
        QSignalSpy accepted(&target, &imageShrinker::targetAccepted);
        play(target, script);
        QFETCH(int, offset);
        QCOMPARE(target.offset(), offset);
        QCOMPARE(target.extent(), QSize(113 - offset, 113 - offset));
        // QTEST compares with the current row's value in the named column.
        QTEST(target.isShrinking(), "shrinking");
        QTEST(target.isGrowing(), "growing");
        QTEST(target.isFullyShrunk(), "fullyShrunk");
        // The cast matches the int type of the column, as QTEST needs; the type of count() differs
        // between Qt versions.
        QTEST(static_cast<int>(accepted.count()), "accepted");
    }

    // The text depends on the offset, not on the direction: 0 gives PRESS, 1 to 45 HOLD and 46
    // RELEASE. One grow step from 46 gives 45, hence HOLD, and 46 grow steps give PRESS although
    // the growing flag is still set.
    void labelFollowsTheSize_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("label");
        QTest::newRow("at rest") << ""
                                 << "PRESS";
        QTest::newRow("first step") << "ps"
                                    << "HOLD";
        QTest::newRow("one step short") << "p45s"
                                        << "HOLD";
        QTest::newRow("smallest") << "p46s"
                                  << "RELEASE";
        QTest::newRow("fully shrunk") << "p47s"
                                      << "RELEASE";
        QTest::newRow("growing back") << "p46sr1g"
                                      << "HOLD";
        QTest::newRow("grown back") << "p46sr46g"
                                    << "PRESS";
    }

    void labelFollowsTheSize() {
        QFETCH(QString, script);
        imageShrinker target;
        play(target, script);
        QTEST(target.labelText(), "label");
    }

    void flipCyclesThroughThreePictures() {
        imageShrinker target;
        QStringList paths;
        // The widget starts on picture 1, so four flips show 2, 3, 1 and 2 and cover the
        // wrap-around.
        for (int flip = 0; flip < 4; ++flip) {
            target.flipImageTimeout();
            paths << target.imagePath();
        }
        const QString prefix = QStringLiteral(":/images/calibrationWidget/TouchImage");
        QCOMPARE(paths, QStringList({prefix + "2.png", prefix + "3.png", prefix + "1.png",
                                     prefix + "2.png"}));
    }

    void hiddenInstanceAnimatesAndAcceptsAHold() {
        imageShrinker target;
        QSignalSpy accepted(&target, &imageShrinker::targetAccepted);
        // The waiting macro runs the event loop, which lets the widget's timers fire although it
        // is never shown.
        QTRY_VERIFY_WITH_TIMEOUT(target.imageNumber() != 1, 10000);
        target.mousePressEvent();
        QTRY_VERIFY_WITH_TIMEOUT(target.isFullyShrunk(), 20000);
        target.mouseReleaseEvent();
        QCOMPARE(accepted.count(), 1);
        // The first release has used up the full shrink, so this one starts the growth that the
        // next wait sees through to the end. Had no growth started, that wait would pass at once
        // and the size check after it would fail.
        target.mouseReleaseEvent();
        QTRY_VERIFY_WITH_TIMEOUT(!target.isGrowing(), 20000);
        QCOMPARE(target.extent(), QSize(113, 113));
        QCOMPARE(accepted.count(), 1);
    }

    void pointerEventsTakeTheSamePaths() {
        imageShrinker target;
        target.resize(113, 113);
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        QTest::mousePress(&target, Qt::LeftButton, {}, QPoint(56, 56));
        QVERIFY(target.isShrinking());
        // The release comes before the shrink has finished, so it must start the growth and not
        // accept.
        QTest::mouseRelease(&target, Qt::LeftButton, {}, QPoint(56, 56));
        QVERIFY(!target.isShrinking());
        QVERIFY(target.isGrowing());
    }

    void pictureIsDrawnCentredAndShrinks() {
        imageShrinker target;
        target.resize(113, 113);
        const QImage full = target.grab().toImage();
        const QPair<int, int> fullSpan = pictureSpan(full);
        // Column 0 is compared with itself and can never be the first picture column, so this
        // fails exactly when no picture was found (-1).
        QVERIFY(fullSpan.first > 0);
        // After 30 steps extent() is 83, but the picture is drawn 30 pixels in from every side,
        // which leaves 113 - 2 * 30 = 53 pixels.
        play(target, "p30s");
        const QImage small = target.grab().toImage();
        const QPair<int, int> smallSpan = pictureSpan(small);
        QVERIFY(smallSpan.first > fullSpan.first);

        // Centred: both spans straddle the middle alike.
        QVERIFY(qAbs((fullSpan.first + fullSpan.second) - 112) <= 2);
        // Columns run from 0 to 112, so a centred span has first + last = 112, for example 30 +
        // 82. Moving it by one pixel changes the sum by 2, which is the tolerance.
        QVERIFY(qAbs((smallSpan.first + smallSpan.second) - 112) <= 2);
        // Scaled into 53 of 113 pixels.
        const double expected = (fullSpan.second - fullSpan.first) * 53.0 / 113.0;
        QVERIFY2(
            qAbs((smallSpan.second - smallSpan.first) - expected) <= 3.0,
            qPrintable(
                QStringLiteral("%1 vs %2").arg(smallSpan.second - smallSpan.first).arg(expected)));
        // The middle of the target is its orange centre at both sizes.
        for (const QImage &shot : {full, small}) {
            const QColor centre = shot.pixelColor(56, 56);
            QVERIFY2(centre.red() > 200 && centre.blue() < 120, qPrintable(centre.name()));
        }
    }

    void paintingFollowsTheCurrentPicture() {
        imageShrinker target;
        target.resize(113, 113);
        const QImage first = target.grab().toImage();
        target.flipImageTimeout();
        QVERIFY(target.grab().toImage() != first);
        // Two more flips complete the cycle of three, so the image must match the first one
        // exactly.
        target.flipImageTimeout();
        target.flipImageTimeout();
        QCOMPARE(target.grab().toImage(), first);
    }

    void labelIsDrawnWhereAligned() {
        imageShrinker target;
        target.resize(113, 113);
        // Grabs the widget anew on each call, so a changed alignment shows in the next count.
        auto darkPixelsIn = [&target](const QRect &area) {
            const QImage shot = target.grab().toImage();
            int dark = 0;
            // QRect's bottom() and right() are the last row and column inside the rectangle, hence
            // <= in both loops.
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    dark += qGray(shot.pixel(x, y)) < 40 ? 1 : 0;
                }
            }
            return dark;
        };
        const QRect topLeft(0, 0, 40, 14);
        // Ends exactly in the widget's corner: 73 + 40 = 113 and 99 + 14 = 113.
        const QRect bottomRight(73, 99, 40, 14);
        QVERIFY(darkPixelsIn(bottomRight) > 0);
        QCOMPARE(darkPixelsIn(topLeft), 0);
        target.setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(darkPixelsIn(topLeft) > 0);
        QCOMPARE(darkPixelsIn(bottomRight), 0);
    }
};

// The Q_OBJECT class is defined in a source file, so moc's output has to be included after it.
QTEST_MAIN(ImageShrinkerTest)
#include "imageshrinkertest.moc"
