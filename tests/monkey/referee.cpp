/*
 * Runs the monkey and checks it. openWindow builds a fresh fixture from a seed derived from the
 * run's seed, shows the window maximized and requires the welcome screen. send is the path every
 * event takes: it logs the event, runs it, lets Qt repaint, observes the screen, then checks what
 * the event was expected to do, the transition and the invariants. After that it updates the
 * statistics and keeps the new state, which the next event is judged against. fail keeps only the
 * first failure, and once there is one, send stops sending.
 */
#include "referee.h"

#include "controls.h"
#include "expected.h"
#include "imagebox.h"
#include "invariants.h"
#include "pools.h"
#include "texts.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTest>
#include <QWindow>

#include <cstdio>

namespace volmik::monkey
{

using volmik::text;

Referee::Referee(quint64 seed) : chance(seed) {}

void Referee::closeWindow()
{
    // The pointer into the fixture is cleared before the fixture that owns the window is
    // destroyed.
    window_ = nullptr;
    fixture_.reset();
}

void Referee::printRecent() const
{
    std::fprintf(stderr, "monkey seed %llu, last events:\n",
                 static_cast<unsigned long long>(chance.seed()));
    for (const QString &line : recent_)
        std::fprintf(stderr, "  %s\n", qPrintable(line));
}

void Referee::openWindow()
{
    fixture_ =
        std::make_unique<WindowFixture>(QSize(), static_cast<unsigned>(chance.seed() + opened_++));
    fixture_->useRealMessageBoxes(); // answered as a child does, by the hands
    window_ = &fixture_->window;
    window_->showMaximized();
    if (!QTest::qWaitForWindowExposed(window_))
        return fail(FAILED(QStringLiteral("the window was not shown")));
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_))
        return fail(FAILED(QStringLiteral("the window was not activated")));
    // A new window starts with no series, which observe and the invariants read through
    // seriesStarted_.
    seriesStarted_ = false;
    // Heard before the first observation, so that the hands drop what they held on the old window.
    if (windowOpened_)
        windowOpened_();
    note(QStringLiteral("a new window opens"));
    const std::optional<State> now = observe();
    if (!now)
        return;
    if (now->seen.screen != Screen::welcome)
        return fail(
            FAILED(QStringLiteral("the window opens on %1, not on welcome").arg(text(now->seen))));
    // state_ must hold the welcome state before the first event, since send judges each event
    // against it.
    state_ = *now;
    checkInvariants(*now);
}

std::optional<State> Referee::observe()
{
    // When the window shows no screen or several, this fails the run itself; callers only need to
    // return on an empty result.
    const Observation o = monkey::observe(*window_, seriesStarted_);
    if (!o.state)
        fail(FAILED(o.error));
    return o.state;
}

void Referee::checkInvariants(const State &s)
{
    const QStringList errors = invariantErrors(*window_, s, seriesStarted_, series_);
    if (!errors.isEmpty())
        fail(FAILED(errors.join(QStringLiteral("; "))));
}

void Referee::checkTransition(const State &b, const State &a)
{
    const QString error = transitionError(b, a, boxes_);
    if (!error.isEmpty())
        fail(FAILED(error));
}

void Referee::note(const QString &line)
{
    recent_.push_back(line);
    // Keeps only the last recentCount (30) lines, dropping the oldest.
    while (recent_.size() > recentCount)
        recent_.pop_front();
}

void Referee::fail(const Outcome &why)
{
    // Only the first failure is kept, prefixed with the number of the event it followed; ok
    // outcomes and later failures are ignored.
    if (failure_.ok() && !why.ok())
        failure_ =
            Outcome::failure(QStringLiteral("event %1: %2").arg(stats_.events).arg(why.why()),
                             why.file(), why.line());
}

void Referee::send(const QString &what, const std::function<void()> &act, const Expect &expect)
{
    const QWidget *button = expect.button;
    // Once the run has failed, no further event is sent or counted.
    if (!failure_.ok())
        return;
    ++stats_.events;
    note(QStringLiteral("#%1 %2").arg(stats_.events).arg(what));
    // The box answerer fills boxes_ while act runs, so clearing it first leaves only this event's
    // boxes.
    boxes_.clear();
    act();
    QCoreApplication::processEvents(); // repaint, as the pupil would see it
    if (!failure_.ok())
        return;

    // The window may be hidden only by pressing Button1 without any box; the run then goes on in a
    // fresh window.
    if (window_->isHidden()) {
        if (button != window_->Button1)
            return fail(FAILED(QStringLiteral("the window closed")));
        if (!boxes_.isEmpty())
            return fail(FAILED(QStringLiteral("quitting opened a box")));
        ++stats_.quits;
        closeWindow();
        openWindow();
        return;
    }
    if (expect.surely && button == window_->Button1)
        return fail(FAILED(QStringLiteral("Quitter left the window open")));
    const std::optional<State> now = observe();
    if (!now)
        return;
    // A sure press must change the screen or open a box.
    if (expect.surely && button && boxes_.isEmpty() && now->seen == state_.seen)
        return fail(FAILED(QStringLiteral("pressing %1 did nothing").arg(nameOf(button))));
    if (expect.still && (now->seen != state_.seen || !boxes_.isEmpty()))
        return fail(FAILED(QStringLiteral("a finger that presses nothing led to %1 with boxes [%2]")
                               .arg(text(now->seen), boxes_.join(" | "))));
    // On levels 1 to 3 the verdict must match whether the position lies on a graduation: with a
    // tick of 60, position 180 must be precise and 181 not.
    if (expect.slider && now->level >= 1 && now->level <= 3 &&
        now->precise != (now->position % expected::ticks[now->level] == 0))
        return fail(FAILED(QStringLiteral("the slider reported %1 on level %2, the verdict is %3")
                               .arg(now->position)
                               .arg(now->level)
                               .arg(QLatin1String(now->precise ? "yes" : "no"))));
    checkTransition(state_, *now);
    // Going from level chosen to answering starts a series. Its questions are kept now, because
    // the invariants compare later screens against them.
    if (state_.seen.screen == Screen::levelChosen && now->seen.screen == Screen::answering) {
        seriesStarted_ = true;
        series_ = window_->game().series();
        ++stats_.seriesStarted;
        // Some pupils play a whole series with care, so that full marks happen too.
        careful_ = chance.below(4) == 0;
        QStringList questions;
        for (int i = 1; i <= 10; ++i)
            questions.append(text(series_[i]));
        note(QStringLiteral("   series at level %1: %2").arg(now->level).arg(questions.join(' ')));
    }
    // A well-placed answer moves from answering to the next question (index + 1) or straight to
    // level choice again.
    if (state_.seen.screen == Screen::answering &&
        (now->seen == Seen{Screen::answering, 0, state_.seen.index + 1} ||
         now->seen.screen == Screen::levelChoiceAgain))
        ++stats_.wellPlaced;
    // A series ends when level choice again follows answering or correction; it counts as full
    // marks when the event opened exactly one box, the final text for 10.
    if (now->seen.screen == Screen::levelChoiceAgain &&
        (state_.seen.screen == Screen::answering || state_.seen.screen == Screen::correction)) {
        ++stats_.seriesEnded;
        stats_.fullMarks += boxes_ == QStringList{finalText(10)};
        careful_ = false;
    }
    if (now->seen.screen == Screen::correction && state_.seen.screen == Screen::answering)
        ++stats_.corrections;
    checkInvariants(*now);
    // The log line of this event is completed with the screen, slider and focus after it, for
    // printRecent.
    recent_.back() += QStringLiteral("  -> %1, slider %2, focus %3")
                          .arg(text(now->seen))
                          .arg(now->position)
                          .arg(nameOf(window_->focusWidget()));
    // Stored last, so that every check above compares the old state with the new one.
    state_ = *now;
}

void Referee::checkBoxOnScreen(const QString &message)
{
    const Game &game = window_->game();
    const std::optional<State> now = observe();
    if (!now)
        return;
    if (now->seen.screen != Screen::answering)
        return fail(
            FAILED(QStringLiteral("the box \"%1\" is up on %2").arg(message, text(now->seen))));
    // The imprecision and wrong-answer boxes need no more checks. Any other box must be the final
    // one on question 10, with its text and the gauge both matching the score.
    if (message == imprecisionText) {
        ++stats_.imprecise;
        return;
    }
    if (message == wrongText)
        return;
    if (game.current() != 10 || message != finalText(game.score()) ||
        window_->jarre->value() != game.score())
        fail(FAILED(QStringLiteral("the box \"%1\" is up on question %2, score %3, gauge %4")
                        .arg(message)
                        .arg(game.current())
                        .arg(game.score())
                        .arg(window_->jarre->value())));
}

} // namespace volmik::monkey
