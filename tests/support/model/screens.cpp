#include "screens.h"

#include <QtGlobal>

#include <algorithm>

namespace volmik
{

namespace
{

bool all(const QStringList &controls, const ShownTest &shown, bool wanted)
{
    return std::all_of(controls.begin(), controls.end(),
                       [&](const QString &c) { return shown(c) == wanted; });
}

// The whole numbers a question's unit length puts within the line.
const QStringList rowsOfMarks{
    "70 230 390 550 710 870", // unit 160
    "70 310 550 790 -- --",   // unit 240
    "70 270 470 670 870 --",  // unit 200
};
const QString noMarks = "-- -- -- -- -- --";

bool matches(const ScreenColumn &c, const ShownTest &shown, int line, const QString &marks)
{
    QStringList panelButValid = group::questionPanel;
    panelButValid.removeAll("valid");
    if ((c.welcome == Either::yes && !shown("welcome")) ||
        (c.welcome == Either::no && shown("welcome")))
        return false;
    if (!all(group::levelChoice, shown, c.levelChoice) || shown("depart") != c.depart ||
        !all(panelButValid, shown, c.questionPanel) || shown("valid") != c.valid ||
        !all(group::placementPanel, shown, c.placementPanel) ||
        !all(group::correction, shown, c.correction))
        return false;
    if (!c.line)
        return line == 0 && marks == noMarks;
    if (line <= 0)
        return false;
    if (c.screen == Screen::levelChosen)
        return marks == (line == 3 ? noMarks : "70 -- -- -- -- --");
    return rowsOfMarks.contains(marks);
}

} // namespace

char *toString(Screen screen)
{
    const char *names[] = {"none of them", "Welcome",    "Level chosen",
                           "Answering",    "Correction", "Level choice again"};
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

const ScreenColumn &columnOf(Screen screen)
{
    for (const ScreenColumn &c : screenTable()) {
        if (c.screen == screen)
            return c;
    }
    qFatal("no column for the screen %d", static_cast<int>(screen));
}

QString marksRow(const ShownTest &shown, const LeftOf &left)
{
    QStringList pairs;
    for (int k = 1; k <= 6; ++k) {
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
        if (shown(group::lines[l - 1]))
            level = level == 0 ? l : -1;
    }
    return level;
}

Screen classify(const ShownTest &shown, const LeftOf &left)
{
    if (!shown("Button1"))
        return Screen::none;
    const int line = lineShown(shown);
    const QString marks = marksRow(shown, left);
    for (const ScreenColumn &c : screenTable()) {
        if (matches(c, shown, line, marks))
            return c.screen;
    }
    return Screen::none;
}

} // namespace volmik
