/*
 * Checks that each hicolor theme icon installed by the build is the program icon scaled up by
 * nearest-pixel sampling. The data function lists the icon sizes, and the test loads the PNG for
 * each size from the icon directory. It then checks every pixel in two ways. First, its colour
 * must belong to the program icon's colour table. Second, it must equal the program-icon pixel
 * under its centre.
 */
#include "pictures.h"

#include <QtTest>

using namespace volmik;

// The PNG files that the build draws for the hicolor icon theme and that get installed.
class TestIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachThemeIconIsTheProgramIconWithItsPixelsEnlarged_data();
    void eachThemeIconIsTheProgramIconWithItsPixelsEnlarged();
};

// Each row gives the edge length, in pixels, of one square theme icon.
void TestIcons::eachThemeIconIsTheProgramIconWithItsPixelsEnlarged_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("the 32-pixel icon is the program icon itself") << 32;
    QTest::newRow("the 48-pixel icon repeats every other pixel") << 48;
    QTest::newRow("the 64-pixel icon doubles every pixel") << 64;
    QTest::newRow("the 128-pixel icon makes every pixel 4 by 4") << 128;
    QTest::newRow("the 256-pixel icon makes every pixel 8 by 8") << 256;
}

void TestIcons::eachThemeIconIsTheProgramIconWithItsPixelsEnlarged()
{
    QFETCH(int, size);
    const QString file =
        QStringLiteral(VOLMIK_ICON_DIR "/%1x%1/apps/" VOLMIK_APP_ID ".png").arg(size);
    // A missing or unreadable PNG gives a null image, and the failure message names its path.
    const QImage icon(file);
    QVERIFY2(!icon.isNull(), qPrintable(file));
    QCOMPARE(icon.size(), QSize(size, size));

    const QImage program = programIcon();
    // Every pixel of the enlarged icon is looked up in this table, so any blended colour fails.
    const QList<QRgb> table = program.colorTable();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb colour = icon.pixel(x, y);
            // A smoothed edge would show a colour from outside the table.
            QVERIFY2(table.contains(colour),
                     qPrintable(QStringLiteral("(%1, %2) has %3, not one of the 16 colours")
                                    .arg(x)
                                    .arg(y)
                                    .arg(QColor(colour).name())));
            // The program-icon pixel under the centre of this one.
            const int sx = int((x + 0.5) * program.width() / size);
            // Centre sampling gives the nearest source pixel. For example, with a 32-pixel program
            // icon at size 64, x = 5 gives int(5.5 * 32 / 64) = 2. At size 48, x = 1 gives int(1.5
            // * 32 / 48) = 1 and x = 2 gives 1.
            const int sy = int((y + 0.5) * program.height() / size);
            QVERIFY2(colour == program.pixel(sx, sy),
                     qPrintable(QStringLiteral("(%1, %2) differs from the program icon's (%3, %4)")
                                    .arg(x)
                                    .arg(y)
                                    .arg(sx)
                                    .arg(sy)));
        }
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
