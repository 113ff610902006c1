// The README's pictures are what the window draws today: drawn again here the same way as
// tools/screenshots draws them, they must match the committed ones.

#include "showcase.h"
#include "step.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QTest>

using volmik::PictureDifference;
using volmik::pictureDifference;

// Photographs the showcase once for all the tests, then checks pictureDifference on small made-up
// images and compares the fresh pictures with the committed ones.
class ScreenshotsTest : public QObject
{
    Q_OBJECT

    volmik::Showcase now;

private Q_SLOTS:
    // Runs once before the tests; without the font the fresh pictures could not match, so it fails
    // early and names the package to install.
    void initTestCase()
    {
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("Comic Neue")),
                 "the pictures are drawn with Comic Neue: apt-get install fonts-comic-neue");
        STEP(volmik::photographShowcase(now));
    }

    void aPictureDiffersWhereverSomethingIsDrawnOtherwise_data()
    {
        QTest::addColumn<QRect>("changed");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("pixels");
        // Each row paints one rectangle into a white image and gives the count pictureDifference
        // must report: the grey of 248 counts as no change, while every pixel of the 20x1 blue row
        // and of the 1x3 grey column counts, 20 and 3.
        QTest::newRow("a shade lighter is the same picture")
            << QRect(10, 10, 6, 1) << QColor(248, 248, 248) << 0;
        QTest::newRow("a one-pixel blue row across the gauge is another picture")
            << QRect(4, 18, 20, 1) << QColor(Qt::blue) << 20;
        QTest::newRow("a glyph's edge smoothed otherwise is another picture")
            << QRect(20, 5, 1, 3) << QColor(200, 200, 200) << 3;
    }
    void aPictureDiffersWhereverSomethingIsDrawnOtherwise()
    {
        QFETCH(QRect, changed);
        QFETCH(QColor, colour);
        QFETCH(int, pixels);
        QImage kept(40, 40, QImage::Format_RGB32);
        kept.fill(Qt::white);
        QImage drawn = kept;
        QPainter(&drawn).fillRect(changed, colour);
        const PictureDifference difference = pictureDifference(drawn, kept);
        QCOMPARE(difference.pixels, pixels);
        // first is checked only when something differs, and must be the rectangle's top-left
        // corner.
        if (pixels > 0)
            QCOMPARE(difference.first, changed.topLeft());
        // Images of different sizes give -1 rather than a count, here 40x39 against 40x40.
        QCOMPARE(pictureDifference(drawn.copy(0, 0, 40, 39), kept).pixels, -1);
    }

    void theReadmePicturesShowWhatTheWindowDrawsNow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QImage>("drawn");
        // The rows carry the images photographed in initTestCase.
        QTest::newRow("the question") << QStringLiteral("question") << now.question;
        QTest::newRow("the correction") << QStringLiteral("correction") << now.correction;
    }
    void theReadmePicturesShowWhatTheWindowDrawsNow()
    {
        QFETCH(QString, name);
        QFETCH(QImage, drawn);
        // VOLMIK_DOCS_DIR is joined to the literal at compile time; for the name question this
        // reads question.png from that folder.
        const QString keptPath = QStringLiteral(VOLMIK_DOCS_DIR "/%1.png").arg(name);
        const QImage kept(keptPath);
        QVERIFY2(!kept.isNull(), qPrintable(keptPath + QStringLiteral(" cannot be read")));
        const QString keptWith = kept.text(QLatin1String(volmik::drawnWithKey));
        // A picture drawn with another Qt is skipped, not failed, since glyphs may be smoothed
        // otherwise; one that records no Qt at all fails, for it cannot be judged.
        if (keptWith != volmik::drawnWith()) {
            QVERIFY2(
                !keptWith.isEmpty(),
                qPrintable(keptPath + QStringLiteral(" does not say which Qt drew it: "
                                                     "bash tools/screenshots draws it again")));
            QSKIP(qPrintable(QStringLiteral("%1 was drawn with %2, which smooths glyphs otherwise "
                                            "than %3")
                                 .arg(keptPath, keptWith, volmik::drawnWith())));
        }
        const PictureDifference difference = pictureDifference(drawn, kept);
        if (difference.pixels == 0)
            return;
        // The fresh picture is saved in the working folder as name-now.png, so it can be looked at
        // before the pictures are drawn again.
        const QString nowPath = QDir::current().absoluteFilePath(name + QStringLiteral("-now.png"));
        drawn.save(nowPath);
        // A negative count means the sizes differ, so the message gives both sizes instead of a
        // first pixel.
        const QString why = difference.pixels > 0
                                ? QStringLiteral("%1 pixels differ, the first at %2,%3")
                                      .arg(difference.pixels)
                                      .arg(difference.first.x())
                                      .arg(difference.first.y())
                                : QStringLiteral("the window is %1 x %2, the picture %3 x %4")
                                      .arg(drawn.width())
                                      .arg(drawn.height())
                                      .arg(kept.width())
                                      .arg(kept.height());
        QFAIL(qPrintable(QStringLiteral("%1 is stale: %2. The window draws %3 now; "
                                        "bash tools/screenshots draws the pictures again.")
                             .arg(keptPath, why, nowPath)));
    }
};

QTEST_MAIN(ScreenshotsTest)
#include "tst_screenshots.moc"
