/*
 * Checks the score gauge of the game window by pixels. It confirms that the window's jarre widget
 * is a Gauge. After setValue, the 153 by 169 grab must fill the bottom score tenths of the inner
 * area with the fill colour, leave the rest in the empty colour and show no fill on the frame.
 * Each new score must also trigger a repaint, even under a style whose progress-bar chunks are
 * 1000 pixels wide.
 */
#include "gauge.h"
#include "jeu.h"
#include "windowfixture.h"

#include <QProxyStyle>
#include <QtTest>

using namespace volmik;

// The score gauge as the pupil sees it, pixel by pixel.
class TestGauge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWindowsGaugeIsTheScoreGauge();
    void theGaugeFillsScoreTenthsOfItsInnerHeightFromTheBottom_data();
    void theGaugeFillsScoreTenthsOfItsInnerHeightFromTheBottom();
    void aNewScoreIsPaintedWhateverTheStyleSaysOfChunks();
};

void TestGauge::theWindowsGaugeIsTheScoreGauge()
{
    WindowFixture fixture{QSize()};
    Tfm &window = fixture.window;
    // qobject_cast yields null unless jarre really is a Gauge, so any other widget type fails here
    // before its name is checked.
    QVERIFY(qobject_cast<Gauge *>(window.jarre));
    QCOMPARE(window.jarre->objectName(), QStringLiteral("jarre"));
}

void TestGauge::theGaugeFillsScoreTenthsOfItsInnerHeightFromTheBottom_data()
{
    QTest::addColumn<int>("score");

    QTest::newRow("no answer yet: nothing filled") << 0;
    QTest::newRow("one right answer: a tenth") << 1;
    QTest::newRow("five right answers: half") << 5;
    QTest::newRow("ten right answers: full") << 10;
}

void TestGauge::theGaugeFillsScoreTenthsOfItsInnerHeightFromTheBottom()
{
    QFETCH(int, score);

    WindowFixture fixture{QSize()};
    Tfm &window = fixture.window;
    auto *gauge = qobject_cast<Gauge *>(window.jarre);
    QVERIFY(gauge);
    gauge->setValue(score);
    QCOMPARE(gauge->value(), score);
    const QImage picture = gauge->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The pixel loop below assumes exactly this size, so a resized gauge fails here first.
    QCOMPARE(picture.size(), QSize(153, 169));

    // Inside a one-pixel frame, a plain empty colour and a plain fill colour, told apart.
    const QRect inner = gauge->inner();
    // One pixel is taken off each side, leaving 151 by 167 from 1,1, with inner.bottom() at 167.
    QCOMPARE(inner, QRect(0, 0, 153, 169).adjusted(1, 1, -1, -1));
    const QRgb fill = gauge->fillColour().rgb();
    const QRgb empty = gauge->emptyColour().rgb();
    QVERIFY(fill != empty);

    // qRound(167 * 5 / 10.0) = qRound(83.5) = 84 rows for score 5; score 1 gives qRound(16.7) =
    // 17; score 10 gives all 167; score 0 gives none.
    const int filled = qRound(inner.height() * score / 10.0);
    QCOMPARE(gauge->filledRows(), filled);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb seen = picture.pixel(x, y);
            // The frame may take any colour except the fill one.
            if (!inner.contains(x, y)) {
                QVERIFY2(
                    seen != fill,
                    qPrintable(QStringLiteral("the frame at %1,%2 looks filled").arg(x).arg(y)));
                continue;
            }
            // For filled 84, y > 167 - 84 selects rows 84 to 167, exactly 84 rows. For filled 0 no
            // row qualifies, because y never exceeds inner.bottom().
            const bool inFill = y > inner.bottom() - filled;
            // The test stops at the first wrong pixel and names both the colour seen and the one
            // expected.
            if (seen != (inFill ? fill : empty))
                QFAIL(qPrintable(QStringLiteral("at %1,%2 the colour is %3, not the %4 %5")
                                     .arg(x)
                                     .arg(y)
                                     .arg(QColor(seen).name(), inFill ? "fill" : "empty",
                                          QColor(inFill ? fill : empty).name())));
        }
    }
}

namespace
{

// A style whose progress bars grow by chunks wider than the gauge, as Windows' draws them whole.
class WideChunks : public QProxyStyle
{
public:
    // Only the chunk width is overridden; every other metric comes from the base style, so a
    // 153-pixel bar holds less than one chunk.
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        return metric == PM_ProgressBarChunkWidth
                   ? 1000
                   : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The bool adds 1 only for a Paint event.
        paints += event->type() == QEvent::Paint;
        // The base filter returns false, so every event still reaches the gauge and counting never
        // suppresses its painting.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TestGauge::aNewScoreIsPaintedWhateverTheStyleSaysOfChunks()
{
    WideChunks style;
    volmik::Gauge gauge(nullptr);
    gauge.setStyle(&style);
    gauge.resize(153, 169);
    gauge.show();
    // The filter is installed only after exposure, so paints of the first showing are not counted
    // as answers to setValue.
    QVERIFY(QTest::qWaitForWindowExposed(&gauge));
    PaintCounter counter;
    gauge.installEventFilter(&counter);
    for (int score = 1; score <= 3; ++score) {
        const int before = counter.paints;
        gauge.setValue(score);
        // QTRY_VERIFY2 spins the event loop until a later paint arrives or the timeout ends; a
        // score change that schedules no repaint fails for that score.
        QTRY_VERIFY2(counter.paints > before, qPrintable(QStringLiteral("score %1").arg(score)));
    }
}

QTEST_MAIN(TestGauge)
#include "tst_gauge.moc"
