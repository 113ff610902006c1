#pragma once

#include "jeu.h"
#include "screens.h"

#include <QString>
#include <QStringList>

#include <optional>

// The monkey's model of the screen: which screen of the game the window shows, by the tests' one
// classifier and its table of screens filled in with what the game knows.

namespace volmik::monkey
{

// What the window shows: a screen, with its level (level chosen) or question (1 to 10).
struct Seen {
    Screen screen = Screen::welcome;
    int level = 0;
    int index = 0;

    friend bool operator==(const Seen &, const Seen &) = default;
};

QString text(const Seen &s);

// What the game knows, next to what the window shows.
struct State {
    Seen seen;
    int level = 0;
    int score = 0;
    int position = 0;
    bool precise = false;
    Question question{}; // during a series
};

QString nameOf(const QObject *o);
// The slider position where a question's answer lies; its graduation must have a unit.
int answerOf(const Question &q);
bool shown(const Tfm &window, const QWidget *control);
// The names of the controls shown, in the window's order.
QString shownNames(const Tfm &window);

// The screen the window shows and the game's state, or why it shows none or several.
struct Observation {
    std::optional<State> state;
    QString error;
};
Observation observe(const Tfm &window, bool seriesStarted);

} // namespace volmik::monkey
