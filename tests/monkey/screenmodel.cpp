#include "screenmodel.h"

#include "expected.h"
#include "pools.h"

namespace volmik::monkey
{

namespace
{

QWidget *named(const Tfm &w, const QString &name)
{
    return w.canvas()->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

// The column of the shared table for a screen, with the line and marks the game puts there.
std::optional<Column> column(const Tfm &w, Screen screen, int level, int index, bool seriesStarted)
{
    const Game &game = w.game();
    const ScreenColumn &t = columnOf(screen);
    Column c;
    c.seen = {screen, 0, 0};
    c.welcome = t.welcome == Either::either ? !seriesStarted : t.welcome == Either::yes;
    c.levelChoice = t.levelChoice;
    c.depart = t.depart;
    c.questionPanel = t.questionPanel;
    c.valid = t.valid;
    c.placementPanel = t.placementPanel;
    c.correction = t.correction;
    if (screen == Screen::levelChosen) {
        c.seen.level = level;
        c.line = level;
        if (level != 3)
            c.marks[0] = expected::zeroMark;
    } else if (screen == Screen::answering || screen == Screen::correction) {
        if (index < 1 || index > expected::questionsInASeries)
            return std::nullopt;
        const std::optional<int> unit = unitLength(game.series()[index].graduation);
        if (!unit)
            return std::nullopt;
        c.seen.index = index;
        c.line = game.level();
        for (int k = 0; k < expected::markPairs; ++k) {
            if (k * *unit <= expected::sliderLast)
                c.marks[static_cast<std::size_t>(k)] = expected::zeroMark + k * *unit;
        }
    }
    return c;
}

// The controls that differ from a column of the table of screens.
QStringList differences(const Tfm &w, const Column &c)
{
    QStringList out;
    auto expect = [&](const QString &name, bool wanted) {
        if (shown(w, named(w, name)) != wanted)
            out.append(
                (wanted ? QStringLiteral("%1 hidden") : QStringLiteral("%1 shown")).arg(name));
    };
    expect("welcome", c.welcome);
    for (const QString &x : group::levelChoice)
        expect(x, c.levelChoice);
    expect("depart", c.depart);
    for (int l = 1; l <= 3; ++l)
        expect(group::lines[l - 1], c.line == l);
    for (int k = 1; k <= expected::markPairs; ++k) {
        const std::optional<int> &left = c.marks[static_cast<std::size_t>(k - 1)];
        expect(markLabel(k), left.has_value());
        expect(markBar(k), left.has_value());
        const QWidget *label = named(w, markLabel(k));
        const QWidget *bar = named(w, markBar(k));
        if (left && (label->x() != *left || bar->x() != *left))
            out.append(QStringLiteral("pair %1 at %2 and %3, not %4")
                           .arg(k)
                           .arg(label->x())
                           .arg(bar->x())
                           .arg(*left));
    }
    for (const QString &x : group::questionPanel) {
        if (x != "valid")
            expect(x, c.questionPanel);
    }
    expect("valid", c.valid);
    for (const QString &x : group::placementPanel)
        expect(x, c.placementPanel);
    for (const QString &x : group::correction)
        expect(x, c.correction);
    expect("Button1", true);
    return out;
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
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                     : o->objectName();
}

int answerOf(const Question &q)
{
    return q.numerator * *unitLength(q.graduation) / q.denominator;
}

bool shown(const Tfm &window, const QWidget *control)
{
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
    if (s.seen.screen == Screen::answering || s.seen.screen == Screen::correction)
        s.question = game.series()[s.seen.index];
    return {s, {}};
}

} // namespace volmik::monkey
