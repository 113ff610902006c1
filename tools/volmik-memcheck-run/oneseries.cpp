// Starts the game, plays one series with real mouse events through the test support's pupil,
// answering each of the game's real boxes with Enter, and quits, so that a memory checker sees
// start-up, each of the game's boxes and shut-down. Exits with 0 when the series ran to its final
// message and Quitter closed the window. Needs no display:
// QT_QPA_PLATFORM=offscreen volmik-memcheck-run

#include "boxanswerer.h"
#include "controls.h"
#include "pupil.h"
#include "step.h"
#include "texts.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

using namespace volmik;

class OneSeries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSeriesIsPlayedThroughEveryBoxThenTheWindowIsQuit();
};

void OneSeries::aSeriesIsPlayedThroughEveryBoxThenTheWindowIsQuit()
{
    BoxAnswerer boxes;
    boxes.answerEveryBoxWith(Close::enter);
    {
        Pupil pupil;
        pupil.useRealMessageBoxes();
        STEP(pupil.start());
        STEP(pupil.chooseLevel(2, Hand::mouse));
        // An imprecise first answer and a wrong second one: every box the game has.
        STEP(pupil.playSeries(QStringLiteral("IWRRRRRRRR"), Hand::mouse));
        STEP(pupil.hands.click(pupil.window.Button1));
        QVERIFY(pupil.window.isHidden());
    }
    for (const SeenBox &box : std::as_const(boxes.seen))
        std::printf("box: %s\n", qPrintable(box.texts.join(' ')));
    QStringList texts;
    for (const SeenBox &box : std::as_const(boxes.seen))
        texts << box.texts;
    QCOMPARE(texts, (QStringList{imprecisionText, wrongText, finalText(9)}));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    OneSeries series;
    return QTest::qExec(&series, argc, argv);
}

#include "oneseries.moc"
