/*
 * Describes each screen of the game as a column of a table, and decides from what the controls
 * show which screen is up. shownBy turns a column into the controls it expects, without line or
 * marks. fillings adds each line level and each row of marks the game may draw. differences
 * compares one such expectation with the shown and left-of callbacks. classify tries every filling
 * of every column and returns the screen of the first one that differs in nothing.
 */
#include "screens.h"

#include <QtGlobal>

#include <QList>

namespace volmik
{

namespace
{

// The marks of the whole numbers a question's unit length puts within the line, by unit 160,
// 240 and 200.
const std::array<std::array<std::optional<int>, 6>, 3> rowsOfMarks{{
    {70, 230, 390, 550, 710, 870},
    {70, 310, 550, 790, std::nullopt, std::nullopt},
    {70, 270, 470, 670, 870, std::nullopt},
}};

// The ways a column of the table may be filled in: the line of any level, and the marks the
// game puts on it.
QList<ScreenShown> fillings(const ScreenColumn &c)
{
    // The column comes from the table itself, so shownBy always finds it.
    ScreenShown blank = *shownBy(c.screen);
    // A column without a line gives a single filling with no line and no marks.
    if (!c.line)
        return {blank};
    QList<ScreenShown> out;
    for (int line = 1; line <= 3; ++line) {
        blank.line = line;
        if (c.screen == Screen::levelChosen) {
            ScreenShown f = blank;
            if (line != 3)
                f.marks[0] = 70;
            out << f;
            continue;
        }
        // Every other screen with a line pairs each level with each of the three mark rows,
        // whatever the level: nine fillings in all.
        for (const auto &row : rowsOfMarks) {
            ScreenShown f = blank;
            f.marks = row;
            out << f;
        }
    }
    return out;
}

} // namespace

char *toString(Screen screen)
{
    const char *names[] = {"none of them", "Welcome",    "Level chosen",
                           "Answering",    "Correction", "Level choice again"};
    // The names follow the order of the enum, so the index is the enumerator's value; the copy is
    // on the heap, as QTest's toString expects.
    return qstrdup(names[static_cast<int>(screen)]);
}

QString markLabel(int k)
{
    return QStringLiteral("l0%1").arg(k);
}

QString markBar(int k)
{
    return QStringLiteral("g0%1").arg(k);
}

const std::array<ScreenColumn, 5> &screenTable()
{
    using enum Either;
    // clang-format off
    static const std::array<ScreenColumn, 5> table{{
        //  screen                    welcome  choice depart panel  valid  place  corr.  line
        {Screen::welcome,          yes,    true,  false, false, false, false, false, false},
        {Screen::levelChosen,      either, false, true,  false, false, false, false, true},
        {Screen::answering,        no,     false, false, true,  true,  true,  false, true},
        {Screen::correction,       no,     false, false, true,  false, true,  true,  true},
        {Screen::levelChoiceAgain, no,     true,  false, false, false, false, false, false},
    }};
    // clang-format on
    return table;
}

std::optional<ScreenShown> shownBy(Screen screen)
{
    for (const ScreenColumn &c : screenTable()) {
        if (c.screen != screen)
            continue;
        ScreenShown s;
        s.screen = screen;
        // Left unset, the welcome control is not compared at all.
        if (c.welcome != Either::either)
            s.welcome = c.welcome == Either::yes;
        s.levelChoice = c.levelChoice;
        s.depart = c.depart;
        s.questionPanel = c.questionPanel;
        s.valid = c.valid;
        s.placementPanel = c.placementPanel;
        s.correction = c.correction;
        return s;
    }
    return std::nullopt;
}

QStringList differences(const ScreenShown &c, const ShownTest &shown, const LeftOf &left)
{
    QStringList out;
    auto expect = [&](const QString &name, bool wanted) {
        // A mismatch is named by what the control actually does: wanted shown but hidden reads
        // "welcome hidden".
        if (shown(name) != wanted)
            out.append(
                (wanted ? QStringLiteral("%1 hidden") : QStringLiteral("%1 shown")).arg(name));
    };
    if (c.welcome)
        expect("welcome", *c.welcome);
    for (const QString &x : group::levelChoice)
        expect(x, c.levelChoice);
    expect("depart", c.depart);
    for (int l = 1; l <= 3; ++l)
        expect(group::lines[l - 1], c.line == l);
    for (int k = 1; k <= 6; ++k) {
        const std::optional<int> &at = c.marks[static_cast<std::size_t>(k - 1)];
        expect(markLabel(k), at.has_value());
        expect(markBar(k), at.has_value());
        // Positions are compared only when both halves of the pair are shown, so a hidden half is
        // reported once, as hidden. Example: pair 2 expected at 310, label at 300, bar at 310
        // gives "pair 2 at 300 and 310, not 310".
        if (at && shown(markLabel(k)) && shown(markBar(k)) &&
            (left(markLabel(k)) != *at || left(markBar(k)) != *at))
            out.append(QStringLiteral("pair %1 at %2 and %3, not %4")
                           .arg(k)
                           .arg(left(markLabel(k)))
                           .arg(left(markBar(k)))
                           .arg(*at));
    }
    // "valid" belongs to the panel group but has its own column, so it is checked alone below.
    for (const QString &x : group::questionPanel) {
        if (x != "valid")
            expect(x, c.questionPanel);
    }
    expect("valid", c.valid);
    for (const QString &x : group::placementPanel)
        expect(x, c.placementPanel);
    for (const QString &x : group::correction)
        expect(x, c.correction);
    // Button1 is expected on every screen.
    expect("Button1", true);
    return out;
}

QString marksRow(const ShownTest &shown, const LeftOf &left)
{
    QStringList pairs;
    for (int k = 1; k <= 6; ++k) {
        // A pair reads "?" when its label and bar disagree in visibility or in position.
        if (shown(markLabel(k)) != shown(markBar(k)))
            pairs.append("?");
        else if (!shown(markLabel(k)))
            pairs.append("--");
        else if (left(markLabel(k)) != left(markBar(k)))
            pairs.append("?");
        else
            pairs.append(QString::number(left(markLabel(k))));
    }
    return pairs.join(' ');
}

int lineShown(const ShownTest &shown)
{
    int level = 0;
    for (int l = 1; l <= 3; ++l) {
        // The first shown line sets the level; any later one turns it to -1, and -1 then stays,
        // since it is no longer 0.
        if (shown(group::lines[l - 1]))
            level = level == 0 ? l : -1;
    }
    return level;
}

Screen classify(const ShownTest &shown, const LeftOf &left)
{
    // The first column in table order with a matching filling wins; with no match at all the
    // result is none.
    for (const ScreenColumn &c : screenTable()) {
        for (const ScreenShown &f : fillings(c)) {
            if (differences(f, shown, left).isEmpty())
                return c.screen;
        }
    }
    return Screen::none;
}

} // namespace volmik
