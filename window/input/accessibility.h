#pragma once

#include "windowcontrols.h"
#include "windowops.h"

#include <QObject>

class QScrollArea;

namespace volmik
{

class Game;
class ImageBox;

// What a screen reader reads of the game's window: its controls and the game they show. The
// window makes one once every control exists and hands it to the functions below; it lives with
// the window, where the readers of single controls find it.
class ReadableWindow : public QObject
{
    Q_OBJECT
public:
    ReadableWindow(QWidget *window, const WindowControls &controls, const Game &game,
                   QScrollArea *scroll);

    // The one of the window of `control`, if that window has one.
    static ReadableWindow *of(const QWidget *control);

    const WindowControls &controls() const { return controls_; }
    const Game &game() const { return game_; }
    QScrollArea *scrollArea() const { return scroll_; }
    QWidget *canvas() const;

private:
    const WindowControls &controls_;
    const Game &game_;
    QScrollArea *scroll_;
};

// What a screen reader reads of the window, in French. installAccessibleKinds runs before the
// window and its controls are made (a screen reader learns of them as they are made), with the
// class of the window, which is read as a window; nameControls once every control exists; the
// describe functions after the change they tell of.
//
// The disc needs no call: it tells its state from its verdict, and Disc::setVerdict announces
// the change.
void installAccessibleKinds(const QMetaObject &window);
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
