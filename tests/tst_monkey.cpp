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

// The monkey: its event source, which holds its referee (and through it the run's chance), its
// hands and its purposeful pupil. It rolls what the child does next (fidgets with the mouse, the
// keys, fingers, an assistive technology or the window's frame, or plays with purpose), and does
// it with the hands; the referee checks every event.
class Monkey
{
public:
    explicit Monkey(quint64 seed)
        : referee_(seed), chance_(referee_.chance), hands_(referee_), pupil_(referee_, hands_)
    {
        running = this;
    }
    ~Monkey() { running = nullptr; }

    const Stats &stats() const { return referee_.stats(); }
    void printRecent() const { referee_.printRecent(); }

    // Plays until `count` events have been sent or a check failed; returns the failure.
    Outcome run(int count)
    {
        referee_.openWindow();
        while (!referee_.failed() && referee_.stats().events < count) {
            if (chance_.below(100) < (referee_.careful() ? 90 : 22))
                pupil_.playWithPurpose();
            else
                fidget();
        }
        referee_.closeWindow();
        return referee_.failure();
    }

private:
    using Change = ChildHands::Change;
    using Finger = ChildHands::Finger;

    void fidget()
    {
        const int roll = chance_.below(100);
        if (roll < 36)
            return clickSomewhere();
        if (roll < 72)
            return pressSomeKey();
        if (roll < 84)
            return touchSomewhere();
        if (roll < 87)
            return hands_.assist();
        if (roll < 94) {
            if (!hands_.thumbInSight())
                return clickSomewhere();
            QList<QPoint> path;
            const QPoint from = hands_.thumb().center();
            // A quarter of the drags release the thumb where they took it.
            const int moves = chance_.below(4);
            for (int n = 0; n < moves; ++n)
                path.append(from + QPoint(chance_.below(1901) - 950,
                                          chance_.below(3) == 0 ? chance_.below(41) - 20 : 0));
            path.append(moves == 0 ? from : path.back());
            return hands_.drag(path);
        }
        hands_.changeWindow();
    }

    // A click anywhere on a control that shows. Quitting is rare, or series would seldom end.
    void clickSomewhere()
    {
        QList<QWidget *> candidates;
        for (QWidget *w : hands_.controls()) {
            if (!hands_.seenPart(w).isEmpty())
                candidates.append(w);
        }
        if (candidates.isEmpty())
            return hands_.changeWindow();
        QWidget *target = candidates[chance_.below(static_cast<int>(candidates.size()))];
        const QRect part = hands_.seenPart(target);
        const QPoint at(part.x() + chance_.below(part.width()),
                        part.y() + chance_.below(part.height()));
        if (referee_.window()->childAt(at) == referee_.window()->Button1 && chance_.below(10) != 0)
            return;
        if (chance_.below(8) == 0)
            return hands_.doubleClickAt(at, nameOf(target));
        hands_.clickAt(at, nameOf(target));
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
        int roll = chance_.below(total);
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
        if (presses && referee_.window()->focusWidget() == referee_.window()->Button1 &&
            chance_.below(10) != 0)
            return;
        hands_.key(chosen->key, chosen->modifiers);
    }

    // A finger, now and then two: a tap, a drag from the band around point A or from anywhere,
    // now and then cancelled by the window system.
    void touchSomewhere()
    {
        const QRect grip = hands_.band();
        const QPoint start = !grip.isEmpty() && chance_.below(2) == 0 ? hands_.randomIn(grip)
                                                                      : hands_.onSomeControl();
        if (start.isNull())
            return hands_.changeWindow();
        const QWidget *hit = referee_.window()->childAt(start);
        const bool onQuit = hit == referee_.window()->Button1;
        if (onQuit && chance_.below(10) != 0)
            return;
        // A second finger never goes near Quitter: only a tap of the first may close the window.
        QPoint second;
        if (!onQuit && chance_.below(5) == 0) {
            second = chance_.below(2) == 0 && !grip.isEmpty() ? hands_.randomIn(grip)
                                                              : hands_.onSomeControl();
            if (referee_.window()->childAt(second) == referee_.window()->Button1)
                second = {};
        }
        const bool two = !second.isNull();
        const bool together = two && chance_.below(3) == 0;
        // One finger alone that goes down on the band holds the thumb: its end is reported.
        const bool holds =
            !together && grip.contains(start) && referee_.window()->potard->isEnabled() && !onQuit;
        const Expect atEnd{holds ? nullptr : qobject_cast<const QAbstractButton *>(hit), false,
                           holds, holds};
        if (two)
            ++referee_.stats().secondFingers;
        if (holds)
            ++referee_.stats().touchDrags;

        QList<Change> first{{0, Finger::down, start}};
        if (together)
            first.append({1, Finger::down, second});
        hands_.touchFrame(first);
        if (two && !together)
            hands_.touchFrame({{1, Finger::down, second}});
        const int moves = onQuit ? 0 : chance_.below(4);
        for (int n = 0; n < moves; ++n) {
            const int id = two && chance_.below(2) == 0 ? 1 : 0;
            const QPoint at = hands_.inside(
                hands_.fingers()[id] + QPoint(chance_.below(401) - 200,
                                              chance_.below(4) == 0 ? chance_.below(21) - 10 : 0));
            if (referee_.window()->childAt(at) != referee_.window()->Button1)
                hands_.touchFrame({{id, Finger::move, at}});
        }
        if (chance_.below(6) == 0)
            return hands_.cancelTouch({nullptr, false, holds, true});
        if (two && chance_.below(2) == 0)
            hands_.touchFrame({{1, Finger::up, hands_.fingers()[1]}});
        hands_.touchFrame({{0, Finger::up, hands_.fingers()[0]}}, atEnd);
        if (hands_.fingers().contains(1))
            hands_.touchFrame({{1, Finger::up, hands_.fingers()[1]}}, {});
    }

    Referee referee_;
    Chance &chance_;
    ChildHands hands_;
    PurposefulPupil pupil_;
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
    const Outcome failure = monkey.run(count);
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
    if (!failure.ok()) {
        monkey.printRecent();
        QFAIL(qPrintable(QStringLiteral("%1\nreplay with VOLMIK_MONKEY_SEED=%2 "
                                        "VOLMIK_MONKEY_EVENTS=%3")
                             .arg(failure.message())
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
