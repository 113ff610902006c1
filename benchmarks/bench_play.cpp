// Costs of play: one slider report on the real window, and a whole series through the flow.
#include "controls.h"
#include "game.h"
#include "imagebox.h"
#include "jeu.h"

#include <QApplication>
#include <QTest>

using namespace volmik;

namespace
{

// Window operations that do nothing: what remains is the flow's own work.
class NoWindow final : public WindowOps
{
public:
    void showMark(int, int, bool) override {}
    void showLevelChoice(bool) override {}
    void showQuestionPanel(bool) override {}
    void showPlacementPanel(bool) override {}
    void setShown(Control, bool) override {}
    void moveMarker(Marker, int) override {}
    void setCaption(Caption, int) override {}
    void setDisc(DiscColour) override {}
    void setGauge(int) override {}
    void uncheckLevel(int) override {}
    void showMessage(const std::string &) override {}
};

// The real window, its messages dropped unread: a box would wait for a pupil.
class UnattendedWindow final : public Tfm
{
protected:
    void tellPupil(const QString &) override {}
};

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class BenchPlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneSliderReportWithItsRepaint()
    {
        UnattendedWindow window;
        window.resize(1000, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.level3->click();
        window.depart->click();
        QCoreApplication::processEvents();

        PaintCounter paints;
        window.pt->installEventFilter(&paints);
        int position = 0;
        QBENCHMARK
        {
            position = (position + 7) % 901;
            window.potard->setValue(position);
            // The report moves the point and recolours the disc; paint what changed.
            QCoreApplication::processEvents();
        }
        QCOMPARE(window.pt->x(), position + 62);
        QVERIFY(paints.count > 0);
    }

    void aWholeSeriesThroughTheFlow()
    {
        NoWindow window;
        ClockRandom random(12345);
        Game game(window, random);
        int played = 0;
        QBENCHMARK
        {
            game.chooseLevel(3);
            game.startSeries();
            for (int i = 1; i <= seriesLength; ++i) {
                game.movePoint(expectedPosition(game.question()));
                game.validate();
            }
            ++played;
        }
        QVERIFY(played > 0);
        QCOMPARE(game.score(), 0); // reset after the tenth answer
    }
};

QTEST_MAIN(BenchPlay)
#include "bench_play.moc"
