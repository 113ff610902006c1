#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace volmik
{

// The screens the pupil can see; `none` when the controls match none of them.
enum class Screen { none, welcome, levelChosen, answering, correction, levelChoiceAgain };

char *toString(Screen screen);

// The controls the game shows and hides together, by name.
namespace group
{
inline const QStringList levelChoice{"asklevel", "level1", "level2", "level3"};
inline const QStringList questionPanel{"Label2", "jarre", "consigne", "deno",
                                       "indic",  "nume",  "trait",    "valid"};
inline const QStringList placementPanel{"potard", "pt", "preciz", "Label1"};
inline const QStringList correction{"pt2", "ok"};
inline const QStringList lines{"dg1", "dg2", "dg3"};
} // namespace group

QString markLabel(int k); // 1 <= k <= 6: "l01"
QString markBar(int k);   // 1 <= k <= 6: "g01"

enum class Either { no, yes, either };

// One screen of the game: what it shows besides "Quitter", which every screen shows. The line
// and the marks depend on the level and the question, so only whether there are any is here.
struct ScreenColumn {
    Screen screen;
    Either welcome;
    bool levelChoice;
    bool depart;
    bool questionPanel; // all of it but "Valider"
    bool valid;
    bool placementPanel;
    bool correction;
    bool line;
};

// The table of screens, one column each.
const std::array<ScreenColumn, 5> &screenTable();

// A screen as one moment shows it: its column of the table, with the line and the marks filled
// in.
struct ScreenShown {
    Screen screen = Screen::none;
    std::optional<bool> welcome; // unset where the table allows either
    bool levelChoice = false;
    bool depart = false;
    bool questionPanel = false;
    bool valid = false;
    bool placementPanel = false;
    bool correction = false;
    int line = 0;                              // the level whose line is shown, 0 for none
    std::array<std::optional<int>, 6> marks{}; // the left of pair k + 1, when shown
};

// The column of `screen` with no line and no marks yet; none for Screen::none.
std::optional<ScreenShown> shownBy(Screen screen);

// The marks of the game, pairs 1 to 6: the left of a shown pair, "--" for a hidden one, "?"
// when its label and bar disagree. "70 310 550 790 -- --"
using ShownTest = std::function<bool(const QString &control)>;
using LeftOf = std::function<int(const QString &control)>;
QString marksRow(const ShownTest &shown, const LeftOf &left);

// The level of the one graduated line shown; 0 for none, -1 for several.
int lineShown(const ShownTest &shown);

// What the controls show otherwise than `expected` does, described: "valid hidden",
// "pair 2 at 300 and 310, not 310"; empty when they show that screen.
QStringList differences(const ScreenShown &expected, const ShownTest &shown, const LeftOf &left);

// Which screen the controls show, by the table, with the marks where the game puts them: the one
// classifier of the tests, the monkey's included.
Screen classify(const ShownTest &shown, const LeftOf &left);

} // namespace volmik
