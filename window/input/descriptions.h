#pragma once

#include "windowops.h"

namespace volmik
{

class ImageBox;
class ReadableWindow;

// The names and descriptions a screen reader reads of the window's controls, in French, and
// what it is told as they change.
//
// nameControls once every control exists: it names them, and from then on describes the
// fraction asked as its labels are written and point A's place as the disc judges it. The
// disc itself tells its state from its verdict, and Disc::setVerdict announces the change.
void nameControls(ReadableWindow &window);
void watchVisibility(ReadableWindow &window);               // once every control exists
void describeMark(ImageBox &bar, int number);               // after the bar of `number` moved
void describeMarker(ReadableWindow &window, Marker marker); // after pt or pt2 moved
void tellScore(ReadableWindow &window, int score);          // after the gauge moved

} // namespace volmik
