#pragma once

#include "windowops.h"

#include <QObject>

namespace volmik
{

class ImageBox;
class Tfm;

// What a screen reader reads of the window, in French. installAccessibleKinds runs before the
// window and its controls are made (a screen reader learns of them as they are made);
// nameControls once every control exists; the describe functions after the change they tell of.
//
// The disc needs no call: it tells its state from its verdict, and Disc::setVerdict announces
// the change.
void installAccessibleKinds();
void nameControls(Tfm &window);
void watchVisibility(Tfm &window);                   // once every control exists
void describeFraction(Tfm &window, Caption changed); // after nume or deno changed
void describeMark(ImageBox &bar, int number);        // after the bar of `number` moved
void describeMarker(Tfm &window, Marker marker);     // after pt or pt2 moved
void describePoint(Tfm &window);                     // after the disc took its verdict
void tellScore(Tfm &window, int score);              // after the gauge moved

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
