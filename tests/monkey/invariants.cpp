/*
 * Checks the game window against the rules it must keep. invariantErrors compares the widgets and,
 * during a series, the game's series and shown fraction with an observed State, and collects every
 * mismatch. transitionError judges one step from state b to state a, given the boxes shown
 * meanwhile. It returns an empty string when the step is allowed, or the first reason it is not.
 */
#include "invariants.h"

#include "controls.h"
#include "expected.h"
#include "imagebox.h"
#include "pools.h"
#include "reading.h"
#include "texts.h"

#include <QProgressBar>

namespace volmik::monkey
{

QStringList invariantErrors(const Tfm &w, const State &s, bool seriesStarted,
                            const Series &seriesAtStart)
{
    const Game &game = w.game();
    QStringList errors;
    // The gauge must show the score, and the score must stay within 0 to 10.
    if (w.jarre->value() != s.score)
        errors << QStringLiteral("the gauge shows %1, the score is %2")
                      .arg(w.jarre->value())
                      .arg(s.score);
    if (s.score < 0 || s.score > 10)
        errors << QStringLiteral("the score is %1").arg(s.score);
    if (w.potard->value() != s.position)
        errors << QStringLiteral("the slider stands at %1, the point at %2")
                      .arg(w.potard->value())
                      .arg(s.position);
    // pt must sit at the slider value plus the fixed offset.
    if (w.pt->x() != w.potard->value() + expected::pointOffset)
        errors << QStringLiteral("pt stands at %1 for slider position %2")
                      .arg(w.pt->x())
                      .arg(w.potard->value());
    const QColor disc = s.precise ? QColor(0, 255, 0) : QColor(255, 0, 0);
    if (w.preciz->colour() != disc)
        errors << QStringLiteral("the disc is %1 while the verdict is %2")
                      .arg(w.preciz->colour().name(), QLatin1String(s.precise ? "yes" : "no"));
    // A yes verdict needs a level from 1 to 3, checked before it indexes ticks, and a position
    // that falls on that level's tick.
    if (s.precise && (s.level < 1 || s.level > 3 || s.position % expected::ticks[s.level] != 0))
        errors
            << QStringLiteral("the verdict is yes at %1 on level %2").arg(s.position).arg(s.level);
    if (shown(w, w.valid) && shown(w, w.ok))
        errors << QStringLiteral("valid and ok are shown together");
    // No level radio button may stay checked.
    for (const QRadioButton *b : levelButtons(w)) {
        if (b->isChecked())
            errors << QStringLiteral("%1 stays checked").arg(nameOf(b));
    }
    // welcome shows exactly when no series has started yet.
    if (shown(w, w.welcome) == seriesStarted)
        errors << QStringLiteral("welcome is %1 after %2 series")
                      .arg(QLatin1String(shown(w, w.welcome) ? "shown" : "hidden"),
                           QLatin1String(seriesStarted ? "a" : "no"));

    // The series is checked only while a question or its correction is on screen.
    if (s.seen.screen == Screen::answering || s.seen.screen == Screen::correction) {
        const Series &series = game.series();
        if (!(series == seriesAtStart))
            errors << QStringLiteral("the series changed during the series");
        for (int i = 1; i <= 10; ++i) {
            // The beyond-the-slider test runs only for questions that are in the level's pool.
            if (!inPool(s.level, series[i]))
                errors << QStringLiteral("question %1, %2, is not one of level %3")
                              .arg(i)
                              .arg(text(series[i]))
                              .arg(s.level);
            else if (answerOf(series[i]) > 900)
                errors << QStringLiteral("question %1, %2, lies beyond the slider")
                              .arg(i)
                              .arg(text(series[i]));
            // Each pair is compared once, so a duplicate is reported at the later of its two
            // indices.
            for (int j = 1; j < i; ++j) {
                if (series[j] == series[i])
                    errors << QStringLiteral("questions %1 and %2 are both %3")
                                  .arg(j)
                                  .arg(i)
                                  .arg(text(series[i]));
            }
        }
        const Question &q = s.question;
        if (w.nume->text() != QString::number(q.numerator) ||
            w.deno->text() != QString::number(q.denominator))
            errors << QStringLiteral("the fraction reads %1/%2 for question %3")
                          .arg(w.nume->text(), w.deno->text(), text(q));
        // The red point is checked only on the correction screen and only for a question in the
        // pool.
        if (s.seen.screen == Screen::correction && inPool(s.level, q) &&
            w.pt2->x() != answerOf(q) + expected::pointOffset)
            errors
                << QStringLiteral("the red point stands at %1 for %2").arg(w.pt2->x()).arg(text(q));
    }
    return errors;
}

QString transitionError(const State &b, const State &a, const QStringList &boxes)
{
    // quiet means no box at all; only(m) means exactly one box, with message m.
    const bool quiet = boxes.isEmpty();
    auto only = [&](const QString &message) { return boxes == QStringList{message}; };
    auto refuse = [&](const QString &why) {
        return QStringLiteral("%1 -> %2 with boxes [%3]: %4")
            .arg(text(b.seen), text(a.seen), boxes.join(" | "), why);
    };
    // A right answer is precise, in the level's pool, and at exactly that question's answer.
    const bool rightAnswer =
        b.precise && inPool(b.level, b.question) && b.position == answerOf(b.question);
    // kept means the step left the position and the verdict as they were.
    const bool kept = a.position == b.position && a.precise == b.precise;
    const int i = b.seen.index;
    switch (b.seen.screen) {
    case Screen::none:
        return refuse(QStringLiteral("no screen before the event"));
    case Screen::welcome:
    case Screen::levelChoiceAgain:
        // Staying on the level choice is fine only without a box; leaving it must go quietly to
        // levelChosen.
        if (a.seen == b.seen)
            return quiet ? QString() : refuse(QStringLiteral("a box on the level choice"));
        if (a.seen.screen != Screen::levelChosen)
            return refuse(QStringLiteral("only a level leads on"));
        if (!quiet)
            return refuse(QStringLiteral("a box on choosing a level"));
        if (a.level != a.seen.level)
            return refuse(QStringLiteral("the game's level is %1").arg(a.level));
        // After a level is chosen, the verdict is yes only if it was yes before and the position
        // falls on a tick of the new level.
        if (a.precise != (b.precise && b.position % expected::ticks[a.level] == 0))
            return refuse(QStringLiteral("the verdict at %1 went from %2 to %3")
                              .arg(b.position)
                              .arg(QLatin1String(b.precise ? "yes" : "no"),
                                   QLatin1String(a.precise ? "yes" : "no")));
        return {};
    case Screen::levelChosen:
        if (a.seen == b.seen)
            return quiet ? QString() : refuse(QStringLiteral("a box before the series"));
        // The series must start quietly on question 1 with score 0 and the point untouched.
        if (a.seen != Seen{Screen::answering, 0, 1} || !quiet || a.score != 0 || !kept)
            return refuse(QStringLiteral("a series starts on its question 1, score 0"));
        return {};
    case Screen::answering:
        if (a.seen == b.seen) {
            // Staying on the question is allowed with no box, or with the imprecision box alone
            // when the verdict was no; either way the score must not move.
            if (quiet || (only(imprecisionText) && !b.precise))
                return a.score == b.score ? QString() : refuse(QStringLiteral("score moved"));
            return refuse(QStringLiteral("the question stays"));
        }
        // The next question comes only after a right answer, with no box and the score raised by
        // one.
        if (a.seen == Seen{Screen::answering, 0, i + 1}) {
            if (!quiet || !rightAnswer || a.score != b.score + 1 || !kept)
                return refuse(QStringLiteral("only a right answer, scored, leads on"));
            return {};
        }
        // The correction needs the wrong-answer box alone and a precise but wrong position.
        if (a.seen == Seen{Screen::correction, 0, i}) {
            if (!only(wrongText) || !b.precise || rightAnswer || a.score != b.score || !kept)
                return refuse(QStringLiteral("only a precise wrong answer is corrected"));
            return {};
        }
        if (a.seen.screen == Screen::levelChoiceAgain) {
            // The final box counts b.score + 1, since the tenth right answer adds its point.
            if (i != 10 || !rightAnswer || !only(finalText(b.score + 1)) || a.score != 0)
                return refuse(QStringLiteral("only a right tenth answer ends a series"));
            return {};
        }
        return refuse(QStringLiteral("no such step"));
    case Screen::correction:
        if (a.seen == b.seen)
            return quiet ? QString() : refuse(QStringLiteral("a box during the correction"));
        if (a.seen == Seen{Screen::answering, 0, i + 1}) {
            if (!quiet || a.score != b.score || !kept)
                return refuse(QStringLiteral("ok leads to the next question"));
            return {};
        }
        if (a.seen.screen == Screen::levelChoiceAgain) {
            // After a correction no point is added, so the final box carries b.score itself.
            if (i != 10 || !only(finalText(b.score)) || a.score != 0)
                return refuse(QStringLiteral("only ok on the tenth correction ends"));
            return {};
        }
        return refuse(QStringLiteral("no such step"));
    }
    // Reached only for a screen value that no case above handles.
    return {};
}

} // namespace volmik::monkey
