// A monkey plays the real window with real mouse, keyboard and touch events, and with the actions
// of an assistive technology on shown and hidden controls alike, also while a box is up, chosen
// by a seed, and after every event checks that the window shows one of the game's screens and
// agrees with the game's state. Now and then it plays with purpose, reading the answer off the
// screen, so that series come to their end. VOLMIK_MONKEY_EVENTS and VOLMIK_MONKEY_SEED override
// the count of events and the seed; a failure prints both with the last events, so that it can be
// replayed.

#include "controls.h"
#include "purposefulpupil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

using namespace volmik;
using namespace volmik::monkey;

namespace
{

constexpr int defaultEventCount = 20000;
constexpr quint64 defaultSeed = 20250611;

class Monkey;
Monkey *running = nullptr;

QtMessageHandler testLog = nullptr;

void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Every message box fits itself to its text, which the offscreen platform cannot do.
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    testLog(type, context, message);
}

// The monkey: its event source. It rolls what the child does next (fidgets with the mouse, the
// keys, fingers, an assistive technology or the window's frame, or plays with purpose), and does
// it with the hands; the referee checks every event.
class Monkey : public PurposefulPupil
{
public:
    explicit Monkey(quint64 seed) : PurposefulPupil(seed) { running = this; }
    ~Monkey() override { running = nullptr; }

    // Plays until `count` events have been sent or a check failed; returns the failure.
    QString run(int count)
    {
        openWindow();
        while (failure_.isEmpty() && stats_.events < count) {
            if (below(100) < (careful_ ? 90 : 22))
                playWithPurpose();
            else
                fidget();
        }
        closeWindow();
        return failure_;
    }

private:
    void fidget()
    {
        const int roll = below(100);
        if (roll < 36)
            return clickSomewhere();
        if (roll < 72)
            return pressSomeKey();
        if (roll < 84)
            return touchSomewhere();
        if (roll < 87)
            return assist();
        if (roll < 94) {
            if (!thumbInSight())
                return clickSomewhere();
            QList<QPoint> path;
            const QPoint from = thumb().center();
            // A quarter of the drags release the thumb where they took it.
            const int moves = below(4);
            for (int n = 0; n < moves; ++n)
                path.append(from + QPoint(below(1901) - 950, below(3) == 0 ? below(41) - 20 : 0));
            path.append(moves == 0 ? from : path.back());
            return drag(path);
        }
        changeWindow();
    }

    // A click anywhere on a control that shows. Quitting is rare, or series would seldom end.
    void clickSomewhere()
    {
        QList<QWidget *> candidates;
        for (QWidget *w : controls()) {
            if (!seenPart(w).isEmpty())
                candidates.append(w);
        }
        if (candidates.isEmpty())
            return changeWindow();
        QWidget *target = candidates[below(static_cast<int>(candidates.size()))];
        const QRect part = seenPart(target);
        const QPoint at(part.x() + below(part.width()), part.y() + below(part.height()));
        if (window_->childAt(at) == window_->Button1 && below(10) != 0)
            return;
        if (below(8) == 0)
            return doubleClickAt(at, nameOf(target));
        clickAt(at, nameOf(target));
    }

    void pressSomeKey()
    {
        struct Weighted {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int weight;
        };
        static const Weighted keys[] = {
            {Qt::Key_Tab, {}, 8},    {Qt::Key_Tab, Qt::ShiftModifier, 5},
            {Qt::Key_Space, {}, 6},  {Qt::Key_Return, {}, 5},
            {Qt::Key_Enter, {}, 1},  {Qt::Key_Escape, {}, 3},
            {Qt::Key_Left, {}, 4},   {Qt::Key_Right, {}, 4},
            {Qt::Key_Up, {}, 2},     {Qt::Key_Down, {}, 2},
            {Qt::Key_Home, {}, 2},   {Qt::Key_End, {}, 2},
            {Qt::Key_PageUp, {}, 3}, {Qt::Key_PageDown, {}, 3},
        };
        int total = 0;
        for (const Weighted &k : keys)
            total += k.weight;
        int roll = below(total);
        const Weighted *chosen = keys;
        for (const Weighted &k : keys) {
            if (roll < k.weight) {
                chosen = &k;
                break;
            }
            roll -= k.weight;
        }
        const bool presses = chosen->key == Qt::Key_Space || chosen->key == Qt::Key_Return ||
                             chosen->key == Qt::Key_Enter;
        if (presses && window_->focusWidget() == window_->Button1 && below(10) != 0)
            return;
        key(chosen->key, chosen->modifiers);
    }

    // A finger, now and then two: a tap, a drag from the band around point A or from anywhere,
    // now and then cancelled by the window system.
    void touchSomewhere()
    {
        const QRect grip = band();
        const QPoint start = !grip.isEmpty() && below(2) == 0 ? randomIn(grip) : onSomeControl();
        if (start.isNull())
            return changeWindow();
        const QWidget *hit = window_->childAt(start);
        const bool onQuit = hit == window_->Button1;
        if (onQuit && below(10) != 0)
            return;
        // A second finger never goes near Quitter: only a tap of the first may close the window.
        QPoint second;
        if (!onQuit && below(5) == 0) {
            second = below(2) == 0 && !grip.isEmpty() ? randomIn(grip) : onSomeControl();
            if (window_->childAt(second) == window_->Button1)
                second = {};
        }
        const bool two = !second.isNull();
        const bool together = two && below(3) == 0;
        // One finger alone that goes down on the band holds the thumb: its end is reported.
        const bool holds =
            !together && grip.contains(start) && window_->potard->isEnabled() && !onQuit;
        const Expect atEnd{holds ? nullptr : qobject_cast<const QAbstractButton *>(hit), false,
                           holds, holds};
        if (two)
            ++stats_.secondFingers;
        if (holds)
            ++stats_.touchDrags;

        QList<Change> first{{0, Finger::down, start}};
        if (together)
            first.append({1, Finger::down, second});
        touchFrame(first);
        if (two && !together)
            touchFrame({{1, Finger::down, second}});
        const int moves = onQuit ? 0 : below(4);
        for (int n = 0; n < moves; ++n) {
            const int id = two && below(2) == 0 ? 1 : 0;
            const QPoint at =
                inside(fingers_[id] + QPoint(below(401) - 200, below(4) == 0 ? below(21) - 10 : 0));
            if (window_->childAt(at) != window_->Button1)
                touchFrame({{id, Finger::move, at}});
        }
        if (below(6) == 0)
            return cancelTouch({nullptr, false, holds, true});
        if (two && below(2) == 0)
            touchFrame({{1, Finger::up, fingers_[1]}});
        touchFrame({{0, Finger::up, fingers_[0]}}, atEnd);
        if (fingers_.contains(1))
            touchFrame({{1, Finger::up, fingers_[1]}}, {});
    }
};

#if defined(__SANITIZE_ADDRESS__)
void printRecentOnDeath()
{
    if (running)
        running->printRecent();
}
#endif

template<class T> T fromEnvironment(const char *name, T fallback)
{
    bool ok = false;
    const QByteArray value = qgetenv(name);
    const qulonglong n = value.toULongLong(&ok);
    return ok ? static_cast<T>(n) : fallback;
}

} // namespace

class TestMonkey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void aChildsHandsNeverLeadTheWindowOffTheGame();
};

void TestMonkey::initTestCase()
{
    // Quitting closes the last window; the run goes on with a new one.
    QApplication::setQuitOnLastWindowClosed(false);
    testLog = qInstallMessageHandler(quietOffscreen);
    // A touch bears the clock's time, QTest's mouse events a time of their own: the mouse's run
    // far ahead, so that a click and a tap never make a double click together.
    QTest::lastMouseTimestamp += 100'000'000;
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(printRecentOnDeath);
#endif
}

void TestMonkey::aChildsHandsNeverLeadTheWindowOffTheGame()
{
    const int count = fromEnvironment<int>("VOLMIK_MONKEY_EVENTS", defaultEventCount);
    const quint64 seed = fromEnvironment<quint64>("VOLMIK_MONKEY_SEED", defaultSeed);
    qInfo("monkey: %d events, seed %llu", count, static_cast<unsigned long long>(seed));

    Monkey monkey(seed);
    const QString failure = monkey.run(count);
    const Stats &s = monkey.stats();
    qInfo("monkey: %d events: %d clicks, %d keys, %d drag steps, %d window changes", s.events,
          s.clicks, s.keys, s.dragSteps, s.windowChanges);
    qInfo("monkey: %d series started, %d ended, %d of them with full marks; %d answers well "
          "placed, %d corrected, %d refused as imprecise; %d quits",
          s.seriesStarted, s.seriesEnded, s.fullMarks, s.wellPlaced, s.corrections, s.imprecise,
          s.quits);
    qInfo("monkey: %d touch frames: %d drags of point A, %d second fingers, %d cancels", s.touches,
          s.touchDrags, s.secondFingers, s.cancels);
    qInfo("monkey: boxes closed %d times by Enter, %d by Esc, %d by a click on OK, %d by a tap",
          s.answers[0], s.answers[1], s.answers[2], s.answers[3]);
    qInfo("monkey: %d assistive actions, %d of them behind a box", s.assists + s.assistsBehindBox,
          s.assistsBehindBox);
    if (!failure.isEmpty()) {
        monkey.printRecent();
        QFAIL(qPrintable(QStringLiteral("%1\nreplay with VOLMIK_MONKEY_SEED=%2 "
                                        "VOLMIK_MONKEY_EVENTS=%3")
                             .arg(failure)
                             .arg(seed)
                             .arg(count)));
    }
    // A run long enough must have gone through every road of a series.
    if (count >= 2000) {
        QVERIFY2(s.seriesEnded > 0, "no series came to its end");
        QVERIFY2(s.fullMarks > 0, "no series ended with full marks");
        QVERIFY2(s.corrections > 0, "no answer was corrected");
        QVERIFY2(s.imprecise > 0, "no answer was refused as imprecise");
        QVERIFY2(s.answers[0] > 0 && s.answers[1] > 0 && s.answers[2] > 0 && s.answers[3] > 0,
                 "a way of closing a box was never used");
        QVERIFY2(s.touchDrags > 0 && s.secondFingers > 0 && s.cancels > 0,
                 "a kind of touch was never used");
        QVERIFY2(s.assists > 0 && s.assistsBehindBox > 0,
                 "no assistive technology acted, or none behind a box");
    }
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
