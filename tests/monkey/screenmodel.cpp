/*
 * Decides which screen the window shows by comparing the canvas's controls with every column of
 * the table of screens. Each column is first filled in with what the game knows: the graduated
 * line of the level and where the marks lie. If exactly one column matches, the result is a State
 * read from the game. If none or several match, the result is an error naming the column with the
 * fewest differences and the controls shown. The remaining functions give names and texts for logs
 * and failures.
 */
#include "screenmodel.h"

#include "expected.h"
#include "pools.h"

namespace volmik::monkey
{

namespace
{

QWidget *named(const Tfm &w, const QString &name)
{
    // Only direct children of the canvas are looked up; a control placed anywhere else is not
    // found.
    return w.canvas()->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

// A screen as the window should show it now, by the table of screens with the line and the marks
// the game puts there.
struct Column {
    Seen seen;
    ScreenShown shows;
};

std::optional<Column> column(const Tfm &w, Screen screen, int level, int index, bool seriesStarted)
{
    const Game &game = w.game();
    // A screen without a row in the table gives no column.
    std::optional<ScreenShown> shows = shownBy(screen);
    if (!shows)
        return std::nullopt;
    Column c{{screen, 0, 0}, *shows};
    // Where the table does not require the welcome text, the text shows only until a series has
    // started in this window.
    if (!c.shows.welcome)
        c.shows.welcome = !seriesStarted;
    if (screen == Screen::levelChosen) {
        c.seen.level = level;
        c.shows.line = level;
        // Level 3 chosen shows no zero mark; levels 1 and 2 put the first mark at zeroMark.
        if (level != 3)
            c.shows.marks[0] = expected::zeroMark;
    } else if (screen == Screen::answering || screen == Screen::correction) {
        // Question screens need an index from 1 to questionsInASeries; index 0, as before any
        // series, drops the column.
        if (index < 1 || index > expected::questionsInASeries)
            return std::nullopt;
        const std::optional<int> unit = unitLength(game.series()[index].graduation);
        if (!unit)
            return std::nullopt;
        c.seen.index = index;
        c.shows.line = game.level();
        // Pair k sits k units right of the zero mark while k units stay within sliderLast; with a
        // unit of 240, pairs go at zeroMark, +240, +480 and so on. Pairs beyond that keep what the
        // table gives.
        for (int k = 0; k < expected::markPairs; ++k) {
            if (k * *unit <= expected::sliderLast)
                c.shows.marks[static_cast<std::size_t>(k)] = expected::zeroMark + k * *unit;
        }
    }
    return c;
}

// The controls that differ from a column of the table of screens.
QStringList differences(const Tfm &w, const Column &c)
{
    // Visibility and x positions are read through the named controls of the canvas.
    return volmik::differences(
        c.shows, [&w](const QString &name) { return shown(w, named(w, name)); },
        [&w](const QString &name) { return named(w, name)->x(); });
}

} // namespace

QString text(const Seen &s)
{
    switch (s.screen) {
    case Screen::welcome:
        return QStringLiteral("welcome");
    case Screen::levelChosen:
        return QStringLiteral("level %1 chosen").arg(s.level);
    case Screen::answering:
        return QStringLiteral("answering %1").arg(s.index);
    case Screen::correction:
        return QStringLiteral("correction %1").arg(s.index);
    case Screen::levelChoiceAgain:
        return QStringLiteral("level choice again");
    case Screen::none:
        return QStringLiteral("no screen");
    }
    return {};
}

QString nameOf(const QObject *o)
{
    if (!o)
        return QStringLiteral("nothing");
    // An unnamed object is named by its class.
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                     : o->objectName();
}

int answerOf(const Question &q)
{
    // Integer division truncates: 2/3 of a unit of 300 gives 200, and 1/3 of 100 gives 33.
    return q.numerator * *unitLength(q.graduation) / q.denominator;
}

bool shown(const Tfm &window, const QWidget *control)
{
    // Visibility is taken relative to the canvas.
    return control->isVisibleTo(window.canvas());
}

QString shownNames(const Tfm &window)
{
    QStringList names;
    for (const QWidget *w :
         window.canvas()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (shown(window, w))
            names.append(nameOf(w));
    }
    return names.join(QLatin1Char(' '));
}

Observation observe(const Tfm &w, bool seriesStarted)
{
    const Game &game = w.game();
    QList<Column> candidates;
    // Every level gets its own level-chosen column, and the question columns all use
    // game.current().
    static constexpr std::pair<Screen, int> columns[] = {
        {Screen::welcome, 0},         {Screen::levelChosen, 1}, {Screen::levelChosen, 2},
        {Screen::levelChosen, 3},     {Screen::answering, 0},   {Screen::correction, 0},
        {Screen::levelChoiceAgain, 0}};
    for (const auto &[screen, level] : columns) {
        if (const std::optional<Column> c = column(w, screen, level, game.current(), seriesStarted))
            candidates.append(*c);
    }
    QList<Seen> matches;
    QString nearest;
    // A column replaces the nearest only if it has strictly fewer differences, so on a tie the
    // earlier column stays.
    qsizetype fewest = 100;
    for (const Column &c : candidates) {
        const QStringList d = differences(w, c);
        if (d.isEmpty())
            matches.append(c.seen);
        else if (d.size() < fewest) {
            fewest = d.size();
            nearest = QStringLiteral("nearest is %1, but %2").arg(text(c.seen), d.join(", "));
        }
    }
    if (matches.size() != 1) {
        return {std::nullopt,
                QStringLiteral("the window shows %1 screens of the game (%2); shown: %3")
                    .arg(matches.size())
                    .arg(matches.isEmpty() ? nearest : QStringLiteral("several"), shownNames(w))};
    }
    State s;
    s.seen = matches.front();
    s.level = game.level();
    s.score = game.score();
    s.position = game.pointPosition();
    s.precise = game.precise();
    // The question is filled in only on question screens; elsewhere it stays default.
    if (s.seen.screen == Screen::answering || s.seen.screen == Screen::correction)
        s.question = game.series()[s.seen.index];
    return {s, {}};
}

} // namespace volmik::monkey
