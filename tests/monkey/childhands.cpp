/*
 * Drives a child's input on the game window: clicks, double clicks, keys, thumb drags, touch
 * frames, assistive actions and window changes. Most acts are logged, counted in the referee's
 * stats and sent as a closure that performs them, with an Expect saying what may come of it. Boxes
 * are answered at once through the callback set up in the constructor, in one of four ways drawn
 * from the chance. fingers_ carries the fingers that are down from one frame to the next, presses_
 * holds the last four press points so that a tap stays clear of them, and held_ marks a key that
 * is down so that a box opened by it sees the key go up first.
 */
#include "childhands.h"

#include "controls.h"
#include "expected.h"
#include "fingers.h"
#include "imagebox.h"
#include "messagebox.h"
#include "presses.h"
#include "reading.h"
#include "texts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>

namespace volmik::monkey
{

namespace
{

// One touch device, created on first use and kept in a static, serves every frame, the tap on a
// box and every cancel, so all touches come from the same device.
QPointingDevice *touchScreen()
{
    static QPointingDevice *device = QTest::createTouchDevice();
    return device;
}

// How far around the slider a finger takes hold of point A.
constexpr int fingerReach = expected::touchReach;

} // namespace

// Fingers are cleared when a window opens; otherwise the first frame on the new window would
// report the old window's fingers as still moving.
ChildHands::ChildHands(Referee &referee) : referee_(referee), chance_(referee.chance)
{
    referee.answerBoxesWith([this](MessageBox &box) { answerBox(box); });
    referee.onWindowOpened([this] { fingers_.clear(); });
}

std::array<QWidget *, controlCount> ChildHands::controls() const
{
    return inOrder(*referee_.window());
}

QRect ChildHands::viewport() const
{
    // The scroll area's viewport origin is mapped into window coordinates, so that it can be
    // compared with the other rectangles here.
    const QWidget *v = referee_.window()->scrollArea()->viewport();
    return QRect(v->mapTo(referee_.window(), QPoint(0, 0)), v->size());
}

QRect ChildHands::seenPart(const QWidget *w) const
{
    // A hidden widget yields an empty rectangle, which onSomeControl and tap take to mean there is
    // nothing to hit.
    if (!w->isVisible())
        return {};
    // Clipped to the viewport, so a control scrolled partly out of view counts only for the part
    // that shows.
    return QRect(w->mapTo(referee_.window(), QPoint(0, 0)), w->size()) & viewport();
}

QRect ChildHands::thumb() const
{
    const QSlider *s = referee_.window()->potard;
    // The handle rectangle is in the slider's own coordinates; its top-left is mapped into window
    // coordinates and its size kept.
    const QRect r = sliderPart(s, QStyle::SC_SliderHandle);
    return QRect(s->mapTo(referee_.window(), r.topLeft()), r.size());
}

void ChildHands::answerBox(MessageBox &messageBox)
{
    MessageBox *box = &messageBox;
    const QString message = box->text();
    // The message is recorded among the referee's boxes before anything answers it.
    referee_.boxes().append(message);
    referee_.checkBoxOnScreen(message);
    // One time in four an assistive action is tried behind the box before it is answered.
    if (chance_.below(4) == 0)
        assistBehindBox();
    // way 0 is Enter, 1 Esc, 2 a mouse click and 3 a tap; each has a one-in-four chance.
    int way = chance_.below(4);
    if (way == 3 && !fingers_.empty())
        way = 2; // a finger still on the window: the box takes the mouse
    // The count is indexed after the tap has been turned into a click, so the stats show the way
    // actually used.
    ++referee_.stats().answers[static_cast<std::size_t>(way)];
    QWindow *boxWindow = box->windowHandle();
    // The key that opened the box goes up before any key goes down again.
    if (held_ != Qt::Key_unknown) {
        // The release goes to the box's window, where the key now lands, and held_ is cleared so
        // that key() does not send a second release.
        keyboard_.release(boxWindow, held_);
        held_ = Qt::Key_unknown;
    }
    // The child has seen the box before a key answers it.
    keyboard_.pause(Presses::reactionTime);
    if (way == 0) {
        referee_.note(QStringLiteral("   box \"%1\" answered with Enter").arg(message));
        keyboard_.press(boxWindow, Qt::Key_Return);
        // If the press has already closed the box, the release goes to the main window instead of
        // the box's window.
        keyboard_.release(box->isVisible() ? boxWindow : referee_.handle(), Qt::Key_Return);
    } else if (way == 1) {
        referee_.note(QStringLiteral("   box \"%1\" answered with Esc").arg(message));
        keyboard_.press(boxWindow, Qt::Key_Escape);
        keyboard_.release(box->isVisible() ? boxWindow : referee_.handle(), Qt::Key_Escape);
    } else if (way == 3) {
        // The point is inset 3 pixels from each edge; qMax(1, …) keeps below() above zero for tiny
        // buttons, e.g. an 80-pixel-wide button gives x from 3 to 76.
        const QPushButton *ok = box->okButton();
        const QPoint at =
            volmik::Hands::inWindow(ok, QPoint(3 + chance_.below(qMax(1, ok->width() - 6)),
                                               3 + chance_.below(qMax(1, ok->height() - 6))));
        referee_.note(QStringLiteral("   box \"%1\" answered with a tap on OK at %2,%3")
                          .arg(message)
                          .arg(at.x())
                          .arg(at.y()));
        // One finger goes down and up in two separately committed frames on the box's own window.
        Fingers finger(boxWindow, touchScreen());
        finger.down(9, at).commit();
        finger.up(9).commit();
    } else {
        const QPushButton *ok = box->okButton();
        // Inside the button's bevel, away from its frame.
        const QPoint inside(3 + chance_.below(qMax(1, ok->width() - 6)),
                            3 + chance_.below(qMax(1, ok->height() - 6)));
        const QPoint at = volmik::Hands::inWindow(ok, inside);
        referee_.note(QStringLiteral("   box \"%1\" answered with a click on OK at %2,%3")
                          .arg(message)
                          .arg(at.x())
                          .arg(at.y()));
        QTest::mouseClick(boxWindow, Qt::LeftButton, {}, at);
    }
    // A box still visible after its answer is a failure; it is rejected so that the run can go on.
    if (box->isVisible()) {
        referee_.fail(FAILED(QStringLiteral("the box \"%1\" stayed open").arg(message)));
        box->reject();
    }
}

QList<QWidget *> ChildHands::actionable() const
{
    const Tfm &w = *referee_.window();
    // The seed picks a control by its index in this list, so the order of the list decides what a
    // given seed replays.
    return {w.level1, w.level2, w.level3, w.depart, w.potard, w.valid, w.ok, w.jarre, w.Button1};
}

void ChildHands::assistOn(QWidget *target, const QString &what)
{
    // A control without an accessible interface is left alone, and no chance is drawn for it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(target);
    if (!iface)
        return;
    // The chance is asked for a value only where the control offers one. A refusal is one of the
    // things a child meets: the referee judges what follows either way.
    [[maybe_unused]] const Outcome offered =
        iface->valueInterface() ? volmik::Hands::offerValue(target, chance_.below(901))
                                : volmik::Hands::offerAction(target, what);
}

QString ChildHands::assistiveAction(const QWidget *target)
{
    // The chance is drawn only for radio buttons, which get the toggle action half the time and
    // press otherwise; other controls always get press.
    return qobject_cast<const QRadioButton *>(target) && chance_.below(2) == 0
               ? QAccessibleActionInterface::toggleAction()
               : QAccessibleActionInterface::pressAction();
}

void ChildHands::assistBehindBox()
{
    // A target is picked the same way as in assist, but here the action runs at once rather than
    // through send.
    const QList<QWidget *> targets = actionable();
    QWidget *target = targets[chance_.below(static_cast<int>(targets.size()))];
    const QString what = assistiveAction(target);
    const std::optional<State> before = referee_.observe();
    // The slider value is read on its own because observe() may return no state, and the slider
    // must still be checked then.
    const int slider = referee_.window()->potard->value();
    ++referee_.stats().assistsBehindBox;
    referee_.note(QStringLiteral("   behind the box: %1 on %2").arg(what, nameOf(target)));
    assistOn(target, what);
    // Pending events are processed so that any effect of the action shows before the state is read
    // again.
    QCoreApplication::processEvents();
    const auto *button = qobject_cast<const QAbstractButton *>(target);
    const std::optional<State> after = referee_.observe();
    // The checks run in order and report only the first failure: a button left down, then a slider
    // moved or a hidden window, then a change in the observed game.
    if (button && button->isDown())
        referee_.fail(FAILED(QStringLiteral("%1 was pressed behind the box").arg(nameOf(target))));
    else if (referee_.window()->potard->value() != slider || referee_.window()->isHidden())
        referee_.fail(FAILED(QStringLiteral("%1 acted behind the box").arg(nameOf(target))));
    else if (before && after &&
             (before->seen != after->seen || before->score != after->score ||
              before->position != after->position || before->precise != after->precise))
        referee_.fail(FAILED(QStringLiteral("the game moved behind the box, from %1 to %2")
                                 .arg(text(before->seen), text(after->seen))));
}

void ChildHands::assist()
{
    const QList<QWidget *> targets = actionable();
    QWidget *target = targets[chance_.below(static_cast<int>(targets.size()))];
    // Visibility is read before the action, which could change it, and decides both the log text
    // and the Expect.
    const bool isShown = target->isVisible();
    // Button1 is skipped nine times in ten; the chance is drawn only when the target is Button1.
    if (target == referee_.window()->Button1 && chance_.below(10) != 0)
        return;
    const QString what = assistiveAction(target);
    auto *button = qobject_cast<QAbstractButton *>(target);
    ++referee_.stats().assists;
    referee_.send(
        QStringLiteral("assistive %1 on %2 (%3)")
            .arg(target == referee_.window()->potard || target == referee_.window()->jarre ? "value"
                                                                                           : what,
                 nameOf(target), QLatin1String(isShown ? "shown" : "hidden")),
        [this, target, what, button] {
            // The action runs when the referee carries out the step, not when it is queued here.
            assistOn(target, what);
            // Qt presses a button for an assistive technology a moment later.
            if (button && !QTest::qWaitFor([button] { return !button->isDown(); }))
                referee_.fail(FAILED(QStringLiteral("%1 stayed down").arg(nameOf(button))));
        },
        {button, isShown && button, isShown && target == referee_.window()->potard});
}

void ChildHands::clickAt(QPoint at, const QString &what, bool surely)
{
    if (at.isNull())
        return; // QTest would click the window's centre instead
    // The widget under the point is looked up before the click, for the log and to build the
    // Expect.
    const QWidget *hit = referee_.window()->childAt(at);
    const QWidget *button = qobject_cast<const QAbstractButton *>(hit);
    // The press point is kept so that a later tap stays away from it.
    pressedAt(at);
    ++referee_.stats().clicks;
    referee_.send(QStringLiteral("click %1 at %2,%3 (hits %4)")
                      .arg(what)
                      .arg(at.x())
                      .arg(at.y())
                      .arg(nameOf(hit)),
                  [this, at] { QTest::mouseClick(referee_.handle(), Qt::LeftButton, {}, at); },
                  {button, surely && button, hit == referee_.window()->potard});
}

void ChildHands::doubleClickAt(QPoint at, const QString &what)
{
    if (at.isNull())
        return;
    const QWidget *hit = referee_.window()->childAt(at);
    pressedAt(at);
    ++referee_.stats().clicks;
    referee_.send(
        QStringLiteral("double click %1 at %2,%3 (hits %4)")
            .arg(what)
            .arg(at.x())
            .arg(at.y())
            .arg(nameOf(hit)),
        [this, at] {
            // The first click may open a box; the second is then sent only if no box was recorded
            // and the window still shows.
            QTest::mouseClick(referee_.handle(), Qt::LeftButton, {}, at);
            // On screen a box that the first click opened takes the second one.
            if (!referee_.boxes().isEmpty() || referee_.window()->isHidden())
                return;
            // The second click follows at once, so the two make a double click.
            QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
            QTest::mouseClick(referee_.handle(), Qt::LeftButton, {}, at);
        },
        {qobject_cast<const QAbstractButton *>(hit), false, hit == referee_.window()->potard});
}

void ChildHands::key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    const QWidget *focus = referee_.window()->focusWidget();
    // Space, Return and Enter press the focused button, so only for them is that button passed to
    // the Expect.
    const bool presses = k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter;
    ++referee_.stats().keys;
    referee_.send(QStringLiteral("key %1%2 on %3")
                      .arg(modifiers & Qt::ShiftModifier ? "Shift+" : "")
                      .arg(QKeySequence(k).toString())
                      .arg(nameOf(focus)),
                  [this, k, modifiers] {
                      // A key comes after a look at the screen: the hurried ones are tst_presses'
                      // own.
                      keyboard_.pause(Presses::reactionTime);
                      // held_ is set before the press, because a box opened by this press is
                      // answered inside press(); answerBox releases the key and resets held_, and
                      // then the test below skips the second release.
                      held_ = k;
                      keyboard_.press(referee_.handle(), k, modifiers);
                      if (held_ == k && referee_.handle())
                          keyboard_.release(referee_.handle(), k, modifiers);
                      held_ = Qt::Key_unknown;
                  },
                  {presses ? qobject_cast<const QAbstractButton *>(focus) : nullptr, true,
                   !presses && k != Qt::Key_Tab && k != Qt::Key_Escape &&
                       focus == referee_.window()->potard});
}

void ChildHands::drag(const QList<QPoint> &path)
{
    // The press starts at the centre of the thumb, even when the thumb is out of view; onSlider
    // records whether it actually lands on the slider.
    const QPoint from = thumb().center();
    const QSize size = referee_.handle()->size();
    // Each path point is clamped one pixel inside the window, e.g. (-5, 700) in an 800×600 window
    // becomes (1, 599).
    auto inside = [size](QPoint p) {
        return QPoint(qBound(1, p.x(), size.width() - 1), qBound(1, p.y(), size.height() - 1));
    };
    const bool onSlider = referee_.window()->childAt(from) == referee_.window()->potard;
    ++referee_.stats().dragSteps;
    referee_.send(QStringLiteral("press the thumb at %1,%2").arg(from.x()).arg(from.y()),
                  [this, from] { QTest::mousePress(referee_.handle(), Qt::LeftButton, {}, from); });
    // Every point but the last is a move; the last is the release, the only step that carries an
    // Expect.
    for (qsizetype n = 0; n < path.size(); ++n) {
        const QPoint to = inside(path[n]);
        ++referee_.stats().dragSteps;
        if (n + 1 < path.size())
            referee_.send(QStringLiteral("move to %1,%2").arg(to.x()).arg(to.y()),
                          [this, to] { QTest::mouseMove(referee_.handle(), to); });
        else
            referee_.send(
                QStringLiteral("release at %1,%2").arg(to.x()).arg(to.y()),
                [this, to] { QTest::mouseRelease(referee_.handle(), Qt::LeftButton, {}, to); },
                {nullptr, false, onSlider});
    }
}

bool ChildHands::thumbInSight() const
{
    const QPoint c = thumb().center();
    // A null centre is refused too, as clickAt treats a null point as no point at all.
    return referee_.window()->potard->isVisible() && viewport().contains(c) && !c.isNull();
}

void ChildHands::pressedAt(QPoint at)
{
    presses_.push_back(at);
    // Only the last four press points are kept.
    if (presses_.size() > 4)
        presses_.pop_front();
}

QRect ChildHands::band() const
{
    const Tfm &w = *referee_.window();
    if (!w.potard->isVisible())
        return {};
    // The slider's rectangle grown by fingerReach on every side is joined with pt's rectangle,
    // both taken in the canvas's coordinates, then mapped into the window and clipped to the
    // viewport.
    const QRect r =
        w.potard->geometry().adjusted(-fingerReach, -fingerReach, fingerReach, fingerReach) |
        w.pt->geometry();
    return QRect(w.canvas()->mapTo(referee_.window(), r.topLeft()), r.size()) & viewport();
}

QPoint ChildHands::randomIn(const QRect &r)
{
    // x runs from r.x() to r.x() + width - 1, and y likewise over the height.
    return {r.x() + chance_.below(r.width()), r.y() + chance_.below(r.height())};
}

QPoint ChildHands::onSomeControl()
{
    QList<QRect> parts;
    // Only controls with a visible part count, so the chance is drawn only when at least one
    // shows.
    for (QWidget *w : controls()) {
        if (const QRect part = seenPart(w); !part.isEmpty())
            parts.append(part);
    }
    if (parts.isEmpty())
        return {};
    return randomIn(parts[chance_.below(static_cast<int>(parts.size()))]);
}

void ChildHands::touchFrame(const QList<Change> &changes, const Expect &expect)
{
    // The snapshot is taken before this frame's changes are applied, so the closure can report the
    // other fingers where they were.
    const std::map<int, QPoint> before = fingers_;
    QStringList what;
    for (const Change &c : changes) {
        static const char *verbs[] = {"down", "moves", "lifted"};
        what << QStringLiteral("finger %1 %2 at %3,%4 (on %5)")
                    .arg(c.id)
                    .arg(QLatin1String(verbs[static_cast<int>(c.kind)]))
                    .arg(c.at.x())
                    .arg(c.at.y())
                    .arg(nameOf(referee_.window()->childAt(c.at)));
        // fingers_ is updated when the frame is built, not when it runs, so the next frame built
        // sees these fingers.
        if (c.kind == Finger::up)
            fingers_.erase(c.id);
        else
            fingers_[c.id] = c.at;
        // Only a finger going down counts as a press for tap's spacing.
        if (c.kind == Finger::down)
            pressedAt(c.at);
    }
    ++referee_.stats().touches;
    referee_.send(
        what.join(QStringLiteral(", ")),
        [this, changes, before] {
            QTest::QTouchEventSequence frame =
                QTest::touchEvent(referee_.handle(), touchScreen(), false);
            // Fingers down but not in this frame are sent as moves to their last place, so the
            // frame reports every finger that is down.
            for (const auto &[id, at] : before) {
                if (std::none_of(changes.begin(), changes.end(),
                                 [id](const Change &c) { return c.id == id; }))
                    frame.move(id, at, referee_.handle());
            }
            for (const Change &c : changes) {
                if (c.kind == Finger::down)
                    frame.press(c.id, c.at, referee_.handle());
                else if (c.kind == Finger::move)
                    frame.move(c.id, c.at, referee_.handle());
                else
                    frame.release(c.id, c.at, referee_.handle());
            }
            frame.commit();
        },
        expect);
}

void ChildHands::cancelTouch(const Expect &expect)
{
    // The fingers are forgotten at once, so the next frame starts with none down.
    fingers_.clear();
    ++referee_.stats().touches;
    ++referee_.stats().cancels;
    referee_.send(
        QStringLiteral("the touch is cancelled"),
        [this] { Fingers(referee_.handle(), touchScreen()).cancel(); }, expect);
}

QPoint ChildHands::inside(QPoint p) const
{
    const QSize size = referee_.handle()->size();
    // The same clamp as in drag: each coordinate is kept between 1 and the window's size minus 1.
    return {qBound(1, p.x(), size.width() - 1), qBound(1, p.y(), size.height() - 1)};
}

volmik::Hands ChildHands::pupilsHands() const
{
    return volmik::Hands(*referee_.window(), touchScreen());
}

void ChildHands::tap(QWidget *button)
{
    // A 3-pixel margin keeps the tap off the button's frame; nothing is tapped if no part is left.
    const QRect part = seenPart(button).adjusted(3, 3, -3, -3);
    if (part.isEmpty())
        return;
    QPoint at = randomIn(part);
    auto near = [this](QPoint p) {
        return std::any_of(presses_.begin(), presses_.end(),
                           [p](QPoint q) { return (p - q).manhattanLength() < 40; });
    };
    // Up to eight new points are drawn while the point lies within 40 Manhattan pixels of a recent
    // press, e.g. (120, 115) against a press at (100, 100) is 35 and is drawn again.
    for (int n = 0; n < 8 && near(at); ++n)
        at = randomIn(part);
    // The tap is given up rather than risk a double click.
    if (near(at))
        return;
    touchFrame({{0, Finger::down, at}});
    touchFrame({{0, Finger::up, at}}, {button, true, false});
}

bool ChildHands::touchDrag(int distance)
{
    const Tfm &w = *referee_.window();
    // The grip on point A comes first; half the time it is replaced by a point in the band just
    // below the slider, with y from its bottom + 1 to bottom + fingerReach - 1.
    QPoint from = pupilsHands().grip(Grip::pointA, distance);
    if (chance_.below(2) == 0) {
        const QRect grip = band();
        const QRect slider(w.potard->mapTo(referee_.window(), QPoint()), w.potard->size());
        from = QPoint(grip.left() + chance_.below(qMax(1, grip.width())),
                      slider.bottom() + 1 + chance_.below(fingerReach));
    }
    const QPoint to = from + QPoint(distance, 0);
    // The drag is refused when the start is outside the band or the end leaves the viewport.
    if (!band().contains(from) || !viewport().contains(to) || to.isNull())
        return false;
    ++referee_.stats().touchDrags;
    const int before = w.potard->value();
    touchFrame({{0, Finger::down, from}});
    // The finger moves in two steps, a third of the way and then all of it, each in its own frame.
    touchFrame({{0, Finger::move, from + QPoint(distance / 3, 0)}});
    touchFrame({{0, Finger::move, to}});
    touchFrame({{0, Finger::up, to}}, {nullptr, false, true, true});
    // Pixel for pixel: a finger places point A exactly.
    if (!referee_.failed() && referee_.window()->potard->value() != before + distance)
        referee_.fail(FAILED(QStringLiteral("a finger moved by %1 from %2 took point A to %3")
                                 .arg(distance)
                                 .arg(before)
                                 .arg(referee_.window()->potard->value())));
    // The exact check runs only if nothing has failed yet, e.g. from 300 by 45 the slider must
    // read 345.
    return true;
}

void ChildHands::changeWindow()
{
    ++referee_.stats().windowChanges;
    // A roll of 0–1 restores, 2–7 resizes (or restores when maximized) and 8–9 maximizes.
    const int roll = chance_.below(10);
    // A maximized window must be restored before its size can change.
    if (roll < 2 || (roll < 8 && referee_.window()->isMaximized()))
        referee_.send(QStringLiteral("restore"), [this] { referee_.window()->showNormal(); });
    else if (roll < 8) {
        // Width is 320 to 1219 and height 240 to 799.
        const QSize size(320 + chance_.below(900), 240 + chance_.below(560));
        referee_.send(QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height()),
                      [this, size] { referee_.window()->resize(size); });
    } else
        referee_.send(QStringLiteral("maximize"), [this] { referee_.window()->showMaximized(); });
}

} // namespace volmik::monkey
