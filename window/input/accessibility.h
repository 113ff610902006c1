#pragma once

#include "windowops.h"

#include <QObject>

class QProgressBar;
class QScrollArea;

namespace volmik
{

class Button;
class Disc;
class Game;
class ImageBox;
class Label;
class LevelButton;
class TrackBar;

// What a screen reader reads of the game's window: its controls, under the names the game
// knows them by, and the game they show. The window makes one, fills it once every control
// exists and hands it to the functions below; it lives with the window, where the readers of
// single controls find it.
class ReadableWindow : public QObject
{
    Q_OBJECT
public:
    ReadableWindow(QWidget *window, const Game &game, QScrollArea *scroll);

    // The one of the window of `control`, if that window has one.
    static ReadableWindow *of(const QWidget *control);

    const Game &game() const { return game_; }
    QScrollArea *scrollArea() const { return scroll_; }
    QWidget *canvas() const;

    ImageBox *dg1 = nullptr, *dg2 = nullptr, *dg3 = nullptr;
    ImageBox *g01 = nullptr, *g02 = nullptr, *g03 = nullptr, *g04 = nullptr, *g05 = nullptr,
             *g06 = nullptr;
    ImageBox *pt = nullptr, *pt2 = nullptr;
    Label *welcome = nullptr, *consigne = nullptr, *nume = nullptr, *deno = nullptr,
          *trait = nullptr, *Label2 = nullptr;
    LevelButton *level1 = nullptr;
    TrackBar *potard = nullptr;
    Disc *preciz = nullptr;
    QProgressBar *jarre = nullptr;
    Button *valid = nullptr, *ok = nullptr;

private:
    const Game &game_;
    QScrollArea *scroll_;
};

// What a screen reader reads of the window, in French. installAccessibleKinds runs before the
// window and its controls are made (a screen reader learns of them as they are made);
// nameControls once every control exists; the describe functions after the change they tell of.
//
// The disc needs no call: it tells its state from its verdict, and Disc::setVerdict announces
// the change.
void installAccessibleKinds();
void nameControls(ReadableWindow &window);
void watchVisibility(ReadableWindow &window);                   // once every control exists
void describeFraction(ReadableWindow &window, Caption changed); // after nume or deno changed
void describeMark(ImageBox &bar, int number);                   // after the bar of `number` moved
void describeMarker(ReadableWindow &window, Marker marker);     // after pt or pt2 moved
void describePoint(ReadableWindow &window);                     // after the disc took its verdict
void tellScore(ReadableWindow &window, int score);              // after the gauge moved

// What the game says to a screen reader on its own, not in answer to the focus: an
// announcement where Qt has them (6.8), otherwise a description change of the focused control,
// which Orca speaks. `spoken` lets the words be heard without a screen reader.
class Speaker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void say(QObject *from, const QString &text);

Q_SIGNALS:
    void spoken(const QString &text);
};
Speaker &speaker();

} // namespace volmik
