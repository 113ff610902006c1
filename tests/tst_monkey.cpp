// A monkey plays the real window with real mouse, keyboard and touch events, and with the actions
// of an assistive technology on shown and hidden controls alike, also while a box is up, chosen
// by a seed, and after every event checks that the window shows one of the game's screens and
// agrees with the game's state. Now and then it plays with purpose, reading the answer off the
// screen, so that series come to their end. VOLMIK_MONKEY_EVENTS and VOLMIK_MONKEY_SEED override
// the count of events and the seed; a failure prints both with the last events, so that it can be
// replayed.

#include "controls.h"
#include "expected.h"
#include "hurry.h"
#include "imagebox.h"
#include "invariants.h"
#include "jeu.h"
#include "messagebox.h"
#include "pools.h"
#include "pupil.h"
#include "screenmodel.h"
#include "texts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <array>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

using namespace volmik;
using namespace volmik::monkey;

namespace
{

constexpr int defaultEventCount = 20000;
constexpr quint64 defaultSeed = 20250611;
constexpr std::size_t recentCount = 30;

struct Stats {
    int events = 0;
    int clicks = 0;
    int keys = 0;
    int dragSteps = 0;
    int touches = 0; // frames of touch events, cancels included
    int touchDrags = 0;
    int secondFingers = 0;
    int cancels = 0;
    int windowChanges = 0;
    int seriesStarted = 0;
    int seriesEnded = 0;
    int fullMarks = 0;
    int wellPlaced = 0;
    int corrections = 0;
    int imprecise = 0;
    int quits = 0;
    int assists = 0;              // assistive actions, on shown controls and hidden ones
    int assistsBehindBox = 0;     // assistive actions while a box was up
    std::array<int, 4> answers{}; // Enter, Esc, a click on OK, a tap on OK
};

// What an event is bound to do, besides keeping the game on its screens.
struct Expect {
    const QWidget *button = nullptr; // the button it may press
    bool surely = false;             // nothing can make it miss the button
    bool slider = false;             // it ends a click, drag or key press on the slider
    bool still = false;              // it may move point A, nothing else: no answer, no box
};

class Monkey;
Monkey *running = nullptr;

QtMessageHandler testLog = nullptr;

QPointingDevice *touchScreen()
{
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

// How far around the slider a finger takes hold of point A.
constexpr int fingerReach = 20;

void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Every message box fits itself to its text, which the offscreen platform cannot do.
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    testLog(type, context, message);
}

class Monkey
{
public:
    explicit Monkey(quint64 seed) : seed_(seed), rng_(seed)
    {
        poller_.setInterval(0);
        QObject::connect(&poller_, &QTimer::timeout, [this] { answerBox(); });
        running = this;
    }
    ~Monkey() { running = nullptr; }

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
        window_.reset();
        return failure_;
    }

    const Stats &stats() const { return stats_; }

    void printRecent() const
    {
        std::fprintf(stderr, "monkey seed %llu, last events:\n",
                     static_cast<unsigned long long>(seed_));
        for (const QString &line : recent_)
            std::fprintf(stderr, "  %s\n", qPrintable(line));
    }

private:
    // ---- chance

    int below(int n) { return static_cast<int>(rng_() % static_cast<quint64>(n)); }

    // ---- the window

    void openWindow()
    {
        window_ = std::make_unique<Tfm>();
        window_->seedRandom(static_cast<unsigned>(seed_ + opened_++));
        window_->showMaximized();
        if (!QTest::qWaitForWindowExposed(window_.get()))
            return fail(QStringLiteral("the window was not shown"));
        window_->activateWindow();
        if (!QTest::qWaitForWindowActive(window_.get()))
            return fail(QStringLiteral("the window was not activated"));
        seriesStarted_ = false;
        fingers_.clear();
        note(QStringLiteral("a new window opens"));
        const std::optional<State> now = observe();
        if (!now)
            return;
        if (now->seen.screen != Screen::welcome)
            return fail(
                QStringLiteral("the window opens on %1, not on welcome").arg(text(now->seen)));
        state_ = *now;
        checkInvariants(*now);
    }

    QWindow *handle() const { return window_->windowHandle(); }

    // The 36 controls in the order they are created.
    std::array<QWidget *, 36> controls() const
    {
        const Tfm &w = *window_;
        return {w.dg3,    w.g01,     w.g02,      w.g03,      w.g04,    w.g05,    w.g06,    w.dg2,
                w.dg1,    w.welcome, w.pt,       w.consigne, w.indic,  w.deno,   w.nume,   w.trait,
                w.l01,    w.l02,     w.l03,      w.l04,      w.l05,    w.l06,    w.Label1, w.pt2,
                w.preciz, w.Label2,  w.asklevel, w.level1,   w.level2, w.level3, w.depart, w.potard,
                w.valid,  w.ok,      w.jarre,    w.Button1};
    }

    // The part of the window through which the canvas is seen, in window coordinates.
    QRect viewport() const
    {
        const QWidget *v = window_->scrollArea()->viewport();
        return QRect(v->mapTo(window_.get(), QPoint(0, 0)), v->size());
    }

    QRect seenPart(const QWidget *w) const
    {
        if (!w->isVisible())
            return {};
        return QRect(w->mapTo(window_.get(), QPoint(0, 0)), w->size()) & viewport();
    }

    QRect thumb() const
    {
        const QSlider *s = window_->potard;
        const QRect r = sliderPart(s, QStyle::SC_SliderHandle);
        return QRect(s->mapTo(window_.get(), r.topLeft()), r.size());
    }

    // ---- the state the game and the window show

    // ---- the screen and the game, checked

    std::optional<State> observe()
    {
        const Observation o = monkey::observe(*window_, seriesStarted_);
        if (!o.state)
            fail(o.error);
        return o.state;
    }

    void checkInvariants(const State &s)
    {
        const QStringList errors = invariantErrors(*window_, s, seriesStarted_, series_);
        if (!errors.isEmpty())
            fail(errors.join(QStringLiteral("; ")));
    }

    void checkTransition(const State &b, const State &a)
    {
        const QString error = transitionError(b, a, boxes_);
        if (!error.isEmpty())
            fail(error);
    }

    // ---- events

    void note(const QString &line)
    {
        recent_.push_back(line);
        while (recent_.size() > recentCount)
            recent_.pop_front();
    }

    void fail(const QString &why)
    {
        if (failure_.isEmpty())
            failure_ = QStringLiteral("event %1: %2").arg(stats_.events).arg(why);
    }

    // Sends one event and checks what follows it. A box the event opens is answered from the
    // poller while the box's own loop runs, so `act` returns only once the box is closed.
    void send(const QString &what, const std::function<void()> &act, const Expect &expect = {})
    {
        const QWidget *button = expect.button;
        if (!failure_.isEmpty())
            return;
        ++stats_.events;
        note(QStringLiteral("#%1 %2").arg(stats_.events).arg(what));
        boxes_.clear();
        poller_.start();
        act();
        QCoreApplication::processEvents(); // repaint, as the pupil would see it
        poller_.stop();
        if (!failure_.isEmpty())
            return;

        if (window_->isHidden()) {
            if (button != window_->Button1)
                return fail(QStringLiteral("the window closed"));
            if (!boxes_.isEmpty())
                return fail(QStringLiteral("quitting opened a box"));
            ++stats_.quits;
            window_.reset();
            openWindow();
            return;
        }
        if (expect.surely && button == window_->Button1)
            return fail(QStringLiteral("Quitter left the window open"));
        const std::optional<State> now = observe();
        if (!now)
            return;
        if (expect.surely && button && boxes_.isEmpty() && now->seen == state_.seen)
            return fail(QStringLiteral("pressing %1 did nothing").arg(nameOf(button)));
        if (expect.still && (now->seen != state_.seen || !boxes_.isEmpty()))
            return fail(QStringLiteral("a finger that presses nothing led to %1 with boxes [%2]")
                            .arg(text(now->seen), boxes_.join(" | ")));
        if (expect.slider && now->level >= 1 && now->level <= 3 &&
            now->precise != (now->position % expected::ticks[now->level] == 0))
            return fail(QStringLiteral("the slider reported %1 on level %2, the verdict is %3")
                            .arg(now->position)
                            .arg(now->level)
                            .arg(QLatin1String(now->precise ? "yes" : "no")));
        checkTransition(state_, *now);
        if (state_.seen.screen == Screen::levelChosen && now->seen.screen == Screen::answering) {
            seriesStarted_ = true;
            series_ = window_->game().series();
            ++stats_.seriesStarted;
            // Some pupils play a whole series with care, so that full marks happen too.
            careful_ = below(4) == 0;
            QStringList questions;
            for (int i = 1; i <= 10; ++i)
                questions.append(text(series_[i]));
            note(QStringLiteral("   series at level %1: %2")
                     .arg(now->level)
                     .arg(questions.join(' ')));
        }
        if (state_.seen.screen == Screen::answering &&
            (now->seen == Seen{Screen::answering, 0, state_.seen.index + 1} ||
             now->seen.screen == Screen::levelChoiceAgain))
            ++stats_.wellPlaced;
        if (now->seen.screen == Screen::levelChoiceAgain &&
            (state_.seen.screen == Screen::answering || state_.seen.screen == Screen::correction)) {
            ++stats_.seriesEnded;
            stats_.fullMarks += boxes_ == QStringList{finalText(10)};
            careful_ = false;
        }
        if (now->seen.screen == Screen::correction && state_.seen.screen == Screen::answering)
            ++stats_.corrections;
        checkInvariants(*now);
        recent_.back() += QStringLiteral("  -> %1, slider %2, focus %3")
                              .arg(text(now->seen))
                              .arg(now->position)
                              .arg(nameOf(window_->focusWidget()));
        state_ = *now;
    }

    // Answers the box that is up, if any, as the seed says: Enter, Esc, a click or a tap on OK.
    void answerBox()
    {
        auto *box = qobject_cast<MessageBox *>(QApplication::activeModalWidget());
        if (answering_ || !box || !box->isVisible())
            return;
        answering_ = true;
        const QString message = box->text();
        boxes_.append(message);
        checkBoxOnScreen(message);
        if (below(4) == 0)
            assistBehindBox();
        int way = below(4);
        if (way == 3 && !fingers_.empty())
            way = 2; // a finger still on the window: the box takes the mouse
        ++stats_.answers[static_cast<std::size_t>(way)];
        QWindow *boxWindow = box->windowHandle();
        // The key that opened the box goes up before any key goes down again.
        if (held_ != Qt::Key_unknown) {
            keyboard_.release(boxWindow, held_);
            held_ = Qt::Key_unknown;
        }
        if (way == 0) {
            note(QStringLiteral("   box \"%1\" answered with Enter").arg(message));
            keyboard_.press(boxWindow, Qt::Key_Return);
            keyboard_.release(box->isVisible() ? boxWindow : handle(), Qt::Key_Return);
        } else if (way == 1) {
            note(QStringLiteral("   box \"%1\" answered with Esc").arg(message));
            keyboard_.press(boxWindow, Qt::Key_Escape);
            keyboard_.release(box->isVisible() ? boxWindow : handle(), Qt::Key_Escape);
        } else if (way == 3) {
            const QPushButton *ok = box->okButton();
            const QPoint at = ok->mapTo(box, QPoint(3 + below(qMax(1, ok->width() - 6)),
                                                    3 + below(qMax(1, ok->height() - 6))));
            note(QStringLiteral("   box \"%1\" answered with a tap on OK at %2,%3")
                     .arg(message)
                     .arg(at.x())
                     .arg(at.y()));
            QTest::touchEvent(boxWindow, touchScreen()).press(9, at, boxWindow);
            QTest::touchEvent(boxWindow, touchScreen()).release(9, at, boxWindow);
        } else {
            const QPushButton *ok = box->okButton();
            // Inside the button's bevel, away from its frame.
            const QPoint inside(3 + below(qMax(1, ok->width() - 6)),
                                3 + below(qMax(1, ok->height() - 6)));
            const QPoint at = ok->mapTo(box, inside);
            note(QStringLiteral("   box \"%1\" answered with a click on OK at %2,%3")
                     .arg(message)
                     .arg(at.x())
                     .arg(at.y()));
            QTest::mouseClick(boxWindow, Qt::LeftButton, {}, at);
        }
        if (box->isVisible()) {
            fail(QStringLiteral("the box \"%1\" stayed open").arg(message));
            box->reject();
        }
        answering_ = false;
    }

    // The window's controls the pupil acts on, for an assistive technology to try.
    QList<QWidget *> actionable() const
    {
        const Tfm &w = *window_;
        return {w.level1, w.level2, w.level3, w.depart, w.potard,
                w.valid,  w.ok,     w.jarre,  w.Button1};
    }

    // One action an assistive technology offers on a control; false when it offers none.
    bool assistOn(QWidget *target, const QString &what)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(target);
        if (!iface)
            return false;
        if (QAccessibleValueInterface *value = iface->valueInterface()) {
            value->setCurrentValue(below(901));
            return true;
        }
        QAccessibleActionInterface *actions = iface->actionInterface();
        if (!actions || !actions->actionNames().contains(what))
            return false;
        actions->doAction(what);
        return true;
    }

    QString assistiveAction(const QWidget *target)
    {
        return qobject_cast<const QRadioButton *>(target) && below(2) == 0
                   ? QAccessibleActionInterface::toggleAction()
                   : QAccessibleActionInterface::pressAction();
    }

    // A second client acts on the window behind a box: nothing may come of it.
    void assistBehindBox()
    {
        const QList<QWidget *> targets = actionable();
        QWidget *target = targets[below(static_cast<int>(targets.size()))];
        const QString what = assistiveAction(target);
        const std::optional<State> before = observe();
        const int slider = window_->potard->value();
        ++stats_.assistsBehindBox;
        note(QStringLiteral("   behind the box: %1 on %2").arg(what, nameOf(target)));
        assistOn(target, what);
        QCoreApplication::processEvents();
        const auto *button = qobject_cast<const QAbstractButton *>(target);
        const std::optional<State> after = observe();
        if (button && button->isDown())
            fail(QStringLiteral("%1 was pressed behind the box").arg(nameOf(target)));
        else if (window_->potard->value() != slider || window_->isHidden())
            fail(QStringLiteral("%1 acted behind the box").arg(nameOf(target)));
        else if (before && after &&
                 (before->seen != after->seen || before->score != after->score ||
                  before->position != after->position || before->precise != after->precise))
            fail(QStringLiteral("the game moved behind the box, from %1 to %2")
                     .arg(text(before->seen), text(after->seen)));
    }

    // An assistive technology acts on any control, shown or hidden; only a shown one answers.
    void assist()
    {
        const QList<QWidget *> targets = actionable();
        QWidget *target = targets[below(static_cast<int>(targets.size()))];
        const bool isShown = target->isVisible();
        if (target == window_->Button1 && below(10) != 0)
            return;
        const QString what = assistiveAction(target);
        auto *button = qobject_cast<QAbstractButton *>(target);
        ++stats_.assists;
        send(QStringLiteral("assistive %1 on %2 (%3)")
                 .arg(target == window_->potard || target == window_->jarre ? "value" : what,
                      nameOf(target), QLatin1String(isShown ? "shown" : "hidden")),
             [this, target, what, button] {
                 assistOn(target, what);
                 // Qt presses a button for an assistive technology a moment later.
                 if (button && !QTest::qWaitFor([button] { return !button->isDown(); }))
                     fail(QStringLiteral("%1 stayed down").arg(nameOf(button)));
             },
             {button, isShown && button, isShown && target == window_->potard});
    }

    // While a box is up the window still shows the question it is about.
    void checkBoxOnScreen(const QString &message)
    {
        const Game &game = window_->game();
        const std::optional<State> now = observe();
        if (!now)
            return;
        if (now->seen.screen != Screen::answering)
            return fail(QStringLiteral("the box \"%1\" is up on %2").arg(message, text(now->seen)));
        if (message == imprecisionText) {
            ++stats_.imprecise;
            return;
        }
        if (message == wrongText)
            return;
        if (game.current() != 10 || message != finalText(game.score()) ||
            window_->jarre->value() != game.score())
            fail(QStringLiteral("the box \"%1\" is up on question %2, score %3, gauge %4")
                     .arg(message)
                     .arg(game.current())
                     .arg(game.score())
                     .arg(window_->jarre->value()));
    }

    void clickAt(QPoint at, const QString &what, bool surely = false)
    {
        if (at.isNull())
            return; // QTest would click the window's centre instead
        const QWidget *hit = window_->childAt(at);
        const QWidget *button = qobject_cast<const QAbstractButton *>(hit);
        pressedAt(at);
        ++stats_.clicks;
        send(QStringLiteral("click %1 at %2,%3 (hits %4)")
                 .arg(what)
                 .arg(at.x())
                 .arg(at.y())
                 .arg(nameOf(hit)),
             [this, at] { QTest::mouseClick(handle(), Qt::LeftButton, {}, at); },
             {button, surely && button, hit == window_->potard});
    }

    // Children double-click buttons: the second click must not act on what the first showed.
    void doubleClickAt(QPoint at, const QString &what)
    {
        if (at.isNull())
            return;
        const QWidget *hit = window_->childAt(at);
        pressedAt(at);
        ++stats_.clicks;
        send(QStringLiteral("double click %1 at %2,%3 (hits %4)")
                 .arg(what)
                 .arg(at.x())
                 .arg(at.y())
                 .arg(nameOf(hit)),
             [this, at] {
                 QTest::mouseClick(handle(), Qt::LeftButton, {}, at);
                 // On screen a box that the first click opened takes the second one.
                 if (!boxes_.isEmpty() || window_->isHidden())
                     return;
                 // The second click follows at once, so the two make a double click.
                 QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
                 QTest::mouseClick(handle(), Qt::LeftButton, {}, at);
             },
             {qobject_cast<const QAbstractButton *>(hit), false, hit == window_->potard});
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        const QWidget *focus = window_->focusWidget();
        const bool presses = k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter;
        ++stats_.keys;
        send(QStringLiteral("key %1%2 on %3")
                 .arg(modifiers & Qt::ShiftModifier ? "Shift+" : "")
                 .arg(QKeySequence(k).toString())
                 .arg(nameOf(focus)),
             [this, k, modifiers] {
                 held_ = k;
                 keyboard_.press(handle(), k, modifiers);
                 if (held_ == k && handle())
                     keyboard_.release(handle(), k, modifiers);
                 held_ = Qt::Key_unknown;
             },
             {presses ? qobject_cast<const QAbstractButton *>(focus) : nullptr, true,
              !presses && k != Qt::Key_Tab && k != Qt::Key_Escape && focus == window_->potard});
    }

    // Presses the thumb, moves through `path` and releases at its end.
    void drag(const QList<QPoint> &path)
    {
        const QPoint from = thumb().center();
        const QSize size = handle()->size();
        auto inside = [size](QPoint p) {
            return QPoint(qBound(1, p.x(), size.width() - 1), qBound(1, p.y(), size.height() - 1));
        };
        const bool onSlider = window_->childAt(from) == window_->potard;
        ++stats_.dragSteps;
        send(QStringLiteral("press the thumb at %1,%2").arg(from.x()).arg(from.y()),
             [this, from] { QTest::mousePress(handle(), Qt::LeftButton, {}, from); });
        for (qsizetype n = 0; n < path.size(); ++n) {
            const QPoint to = inside(path[n]);
            ++stats_.dragSteps;
            if (n + 1 < path.size())
                send(QStringLiteral("move to %1,%2").arg(to.x()).arg(to.y()),
                     [this, to] { QTest::mouseMove(handle(), to); });
            else
                send(QStringLiteral("release at %1,%2").arg(to.x()).arg(to.y()),
                     [this, to] { QTest::mouseRelease(handle(), Qt::LeftButton, {}, to); },
                     {nullptr, false, onSlider});
        }
    }

    bool thumbInSight() const
    {
        const QPoint c = thumb().center();
        return window_->potard->isVisible() && viewport().contains(c) && !c.isNull();
    }

    // ---- fingers

    void pressedAt(QPoint at)
    {
        presses_.push_back(at);
        if (presses_.size() > 4)
            presses_.pop_front();
    }

    // Where a finger takes hold of point A, as far as it shows: 20 pixels around the slider,
    // and point A's picture.
    QRect band() const
    {
        const Tfm &w = *window_;
        if (!w.potard->isVisible())
            return {};
        const QRect r =
            w.potard->geometry().adjusted(-fingerReach, -fingerReach, fingerReach, fingerReach) |
            w.pt->geometry();
        return QRect(w.canvas()->mapTo(window_.get(), r.topLeft()), r.size()) & viewport();
    }

    QPoint randomIn(const QRect &r)
    {
        return {r.x() + below(r.width()), r.y() + below(r.height())};
    }

    // A point on a control that shows, or a null point when none shows.
    QPoint onSomeControl()
    {
        QList<QRect> parts;
        for (QWidget *w : controls()) {
            if (const QRect part = seenPart(w); !part.isEmpty())
                parts.append(part);
        }
        if (parts.isEmpty())
            return {};
        return randomIn(parts[below(static_cast<int>(parts.size()))]);
    }

    enum class Finger { down, move, up };
    struct Change {
        int id;
        Finger kind;
        QPoint at;
    };

    // One frame of touch events: the fingers in `changes` go down, move or lift, the others
    // that are down are reported where they are. Unless told, it may only move point A.
    void touchFrame(const QList<Change> &changes,
                    const Expect &expect = {nullptr, false, false, true})
    {
        const std::map<int, QPoint> before = fingers_;
        QStringList what;
        for (const Change &c : changes) {
            static const char *verbs[] = {"down", "moves", "lifted"};
            what << QStringLiteral("finger %1 %2 at %3,%4 (on %5)")
                        .arg(c.id)
                        .arg(QLatin1String(verbs[static_cast<int>(c.kind)]))
                        .arg(c.at.x())
                        .arg(c.at.y())
                        .arg(nameOf(window_->childAt(c.at)));
            if (c.kind == Finger::up)
                fingers_.erase(c.id);
            else
                fingers_[c.id] = c.at;
            if (c.kind == Finger::down)
                pressedAt(c.at);
        }
        ++stats_.touches;
        send(
            what.join(QStringLiteral(", ")),
            [this, changes, before] {
                QTest::QTouchEventSequence frame =
                    QTest::touchEvent(handle(), touchScreen(), false);
                for (const auto &[id, at] : before) {
                    if (std::none_of(changes.begin(), changes.end(),
                                     [id](const Change &c) { return c.id == id; }))
                        frame.move(id, at, handle());
                }
                for (const Change &c : changes) {
                    if (c.kind == Finger::down)
                        frame.press(c.id, c.at, handle());
                    else if (c.kind == Finger::move)
                        frame.move(c.id, c.at, handle());
                    else
                        frame.release(c.id, c.at, handle());
                }
                frame.commit();
            },
            expect);
    }

    // The window system takes the touch away, as it does for a gesture of its own.
    void cancelTouch(const Expect &expect)
    {
        fingers_.clear();
        ++stats_.touches;
        ++stats_.cancels;
        send(
            QStringLiteral("the touch is cancelled"),
            [this] {
                QWindowSystemInterface::handleTouchCancelEvent<
                    QWindowSystemInterface::SynchronousDelivery>(handle(), touchScreen());
            },
            expect);
    }

    QPoint inside(QPoint p) const
    {
        const QSize size = handle()->size();
        return {qBound(1, p.x(), size.width() - 1), qBound(1, p.y(), size.height() - 1)};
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

    // Taps a button with purpose, away from where the last click or tap went down so that the
    // two never make a double click.
    void tap(QWidget *button)
    {
        const QRect part = seenPart(button).adjusted(3, 3, -3, -3);
        if (part.isEmpty())
            return;
        QPoint at = randomIn(part);
        auto near = [this](QPoint p) {
            return std::any_of(presses_.begin(), presses_.end(),
                               [p](QPoint q) { return (p - q).manhattanLength() < 40; });
        };
        for (int n = 0; n < 8 && near(at); ++n)
            at = randomIn(part);
        if (near(at))
            return;
        touchFrame({{0, Finger::down, at}});
        touchFrame({{0, Finger::up, at}}, {button, true, false});
    }

    // Drags point A by `distance` with one finger, from point A or from the band below the
    // slider; false when neither lets the finger stay in sight.
    bool touchDrag(int distance)
    {
        const Tfm &w = *window_;
        QPoint from = w.pt->mapTo(window_.get(), w.pt->rect().center());
        if (below(2) == 0) {
            const QRect grip = band();
            const QRect slider(w.potard->mapTo(window_.get(), QPoint()), w.potard->size());
            from = QPoint(grip.left() + below(qMax(1, grip.width())),
                          slider.bottom() + 1 + below(fingerReach));
        }
        const QPoint to = from + QPoint(distance, 0);
        if (!band().contains(from) || !viewport().contains(to) || to.isNull())
            return false;
        ++stats_.touchDrags;
        const int before = w.potard->value();
        touchFrame({{0, Finger::down, from}});
        touchFrame({{0, Finger::move, from + QPoint(distance / 3, 0)}});
        touchFrame({{0, Finger::move, to}});
        touchFrame({{0, Finger::up, to}}, {nullptr, false, true, true});
        // Pixel for pixel: a finger places point A exactly.
        if (failure_.isEmpty() && window_->potard->value() != before + distance)
            fail(QStringLiteral("a finger moved by %1 from %2 took point A to %3")
                     .arg(distance)
                     .arg(before)
                     .arg(window_->potard->value()));
        return true;
    }

    void changeWindow()
    {
        ++stats_.windowChanges;
        const int roll = below(10);
        // A maximized window must be restored before its size can change.
        if (roll < 2 || (roll < 8 && window_->isMaximized()))
            send(QStringLiteral("restore"), [this] { window_->showNormal(); });
        else if (roll < 8) {
            const QSize size(320 + below(900), 240 + below(560));
            send(QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height()),
                 [this, size] { window_->resize(size); });
        } else
            send(QStringLiteral("maximize"), [this] { window_->showMaximized(); });
    }

    // ---- the monkey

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

    // ---- the pupil

    void playWithPurpose()
    {
        const Tfm &w = *window_;
        switch (state_.seen.screen) {
        case Screen::welcome:
        case Screen::levelChoiceAgain: {
            return press(levelButton(w, 1 + below(3)));
        }
        case Screen::levelChosen:
            return press(w.depart);
        case Screen::answering:
            return answer();
        case Screen::correction:
            return press(w.ok);
        case Screen::none:
            return; // observe() has failed the run already
        }
    }

    // Clicks a button where it reacts, or reaches it with Tab and presses Space or Enter.
    void press(QWidget *button)
    {
        const QRect part = seenPart(button);
        // The level buttons react on their circle and their text, at the left.
        const QPoint spot = qobject_cast<QRadioButton *>(button) ? QPoint(8, button->height() / 2)
                                                                 : button->rect().center();
        const QPoint at = button->mapTo(window_.get(), spot);
        if (below(4) == 0 && !part.isEmpty())
            return tap(button);
        if (below(3) != 0 && part.contains(at))
            return clickAt(at, nameOf(button), true);
        if (!focusOn(button))
            return;
        key(below(2) == 0 ? Qt::Key_Space : Qt::Key_Return);
    }

    bool focusOn(const QWidget *target)
    {
        const bool back = below(2) == 0;
        for (int n = 0; n < 12 && failure_.isEmpty(); ++n) {
            if (window_->focusWidget() == target)
                return true;
            key(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::KeyboardModifiers());
            if (state_.seen.screen != Screen::answering && target == window_->potard)
                return false;
        }
        return window_->focusWidget() == target;
    }

    // Reads the fraction and the unit off the screen, moves the point there (or, now and
    // then, to a wrong graduation or off the graduations) and validates.
    void answer()
    {
        const Tfm &w = *window_;
        const Seen question = state_.seen;
        const Reading r = readScreen(w);
        const int right = r.numerator * r.unit / qMax(1, r.denominator);
        const int tick = expected::ticks[state_.level];
        int aim = right;
        const int roll = careful_ ? 100 : below(100);
        if (roll < 10)
            aim = right + tick <= 900 && (right < tick || below(2) == 0) ? right + tick
                                                                         : right - tick;
        else if (roll < 18)
            aim = right < 900 ? right + 1 : right - 1;
        moveTo(aim);
        if (state_.seen == question && w.potard->value() == aim)
            press(w.valid);
    }

    void moveTo(int aim)
    {
        const Tfm &w = *window_;
        for (int tries = 0; tries < 2 && failure_.isEmpty() && w.potard->value() != aim; ++tries) {
            if (state_.seen.screen != Screen::answering)
                return;
            const int distance = aim - w.potard->value();
            const QPoint from = thumb().center();
            const QPoint to = from + QPoint(distance, 0);
            if (below(3) == 0 && touchDrag(distance))
                continue;
            if (thumbInSight() && viewport().contains(to) && !to.isNull()) {
                drag({from + QPoint(distance / 2, 0), to});
            } else if (window_->isMaximized()) {
                ++stats_.windowChanges;
                send(QStringLiteral("restore"), [this] { window_->showNormal(); });
            } else {
                ++stats_.windowChanges;
                send(QStringLiteral("resize to 1040x680"), [this] { window_->resize(1040, 680); });
            }
        }
        if (w.potard->value() == aim || !focusOn(w.potard))
            return;
        for (int n = 0; n < 40 && failure_.isEmpty() && w.potard->value() != aim; ++n) {
            const int distance = aim - w.potard->value();
            if (distance >= 2)
                key(Qt::Key_PageUp);
            else if (distance <= -2)
                key(Qt::Key_PageDown);
            else
                key(distance > 0 ? Qt::Key_Right : Qt::Key_Left);
        }
    }

    const quint64 seed_;
    std::mt19937_64 rng_;
    std::unique_ptr<Tfm> window_;
    unsigned opened_ = 0;
    QTimer poller_;
    bool answering_ = false;
    Qt::Key held_ = Qt::Key_unknown; // a key down whose release has not been sent yet
    Keyboard keyboard_;
    QStringList boxes_;             // the texts of the boxes the last event opened
    std::map<int, QPoint> fingers_; // the fingers down, where they are
    std::deque<QPoint> presses_;    // where the last clicks and fingers went down
    State state_;
    bool seriesStarted_ = false; // since the window opened
    bool careful_ = false;       // during the running series
    Series series_;              // as drawn when the running series started
    std::deque<QString> recent_;
    QString failure_;
    Stats stats_;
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
