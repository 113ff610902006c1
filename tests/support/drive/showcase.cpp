/*
 * Photographs two fixed moments of a seeded level 2 game, and compares pictures pixel by pixel.
 */
#include "showcase.h"

#include "controls.h"
#include "jeu.h"
#include "pupil.h"
#include "windowfixture.h"

#include <QTest>

namespace volmik
{

Outcome photographShowcase(Showcase &shots)
{
    WindowFixture fixture(QSize(1000, 620), 7);
    Tfm &window = fixture.window;
    ENSURE_DONE(fixture.open());
    QTest::mouseClick(window.level2, Qt::LeftButton);
    QTest::mouseClick(window.depart, Qt::LeftButton);
    const int answer = readScreen(window).answer();
    // One graduation before the answer, or after it when the answer is the first one.
    const int near = answer >= 80 ? answer - 40 : answer + 40;
    ENSURE_DONE(dragThenStep(window, near));
    shots.question = window.grab().toImage();
    QTest::mouseClick(window.valid, Qt::LeftButton);
    shots.correction = window.grab().toImage();
    // Both pictures carry, under drawnWithKey, the Qt version that drew them.
    for (QImage *shot : {&shots.question, &shots.correction})
        shot->setText(QLatin1String(drawnWithKey), drawnWith());
    return {};
}

QString drawnWith()
{
    return QStringLiteral("Qt %1").arg(QLatin1String(qVersion()));
}

PictureDifference pictureDifference(const QImage &drawn, const QImage &kept)
{
    PictureDifference difference;
    if (drawn.size() != kept.size()) {
        difference.pixels = -1;
        return difference;
    }
    const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage b = kept.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Both images are converted to RGB32 first, and a pixel differs when any colour
            // channel is more than 8 apart; alpha plays no part.
            const bool differs = qAbs(qRed(p) - qRed(q)) > 8 || qAbs(qGreen(p) - qGreen(q)) > 8 ||
                                 qAbs(qBlue(p) - qBlue(q)) > 8;
            // The post-increment reads 0 only for the first differing pixel, so first keeps the
            // earliest one in row order.
            if (differs && difference.pixels++ == 0)
                difference.first = QPoint(x, y);
        }
    }
    return difference;
}

} // namespace volmik
